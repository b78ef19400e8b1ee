// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: decoding any bytes as a BMP stays inside the buffer, and what comes out keeps
// the decoder's promises: a picture exactly when there is no fault, in one of its two formats.
#include "transfold/core/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<char> bytes(data, data + size); // exact size, so overreads are caught
    const transfold::Result<QImage> decoded =
        transfold::DecodeBmp(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoded.ok()) {
        const QImage::Format format = decoded.value().format();
        if (decoded.value().isNull() || !decoded.message().isEmpty() ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32)) {
            std::abort();
        }
    } else if (!decoded.value().isNull() || decoded.message().isEmpty()) {
        std::abort();
    }
    return 0;
}
