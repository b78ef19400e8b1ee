// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture.h"

#include "transfold/core/pixel_format.h"

namespace transfold {

Picture::Picture(const QImage& image)
{
    if (image.isNull()) {
        return;
    }
    m_image = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

std::int64_t Picture::colorAt(int x, int y) const
{
    // An empty picture is 0 x 0, so every coordinate stops here before a row is read.
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return -1;
    }
    const auto* row = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
    // The alpha byte is masked off: 0xFF112233 gives 0x00332211, which can never equal -1.
    return detail::FromPixel(row[x]);
}

} // namespace transfold
