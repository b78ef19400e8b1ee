// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An immutable picture: what a surface's Image() returns, what a frame slot or drop holder holds.
#include <QImage>

#include "transfold/core/color.h"

namespace transfold {

class Picture {
public:
    Picture() = default;                   // the empty picture: 0 x 0, shows nothing
    explicit Picture(const QImage& image); // any format; kept as opaque RGB32 (alpha dropped, not blended)

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    // 0x00BBGGRR of a pixel, or -1 outside the picture.
    std::int64_t colorAt(int x, int y) const;

    // The pixels as a Format_RGB32 image (implicitly shared; cheap to copy, safe to show).
    const QImage& image() const { return m_image; }

    friend bool operator==(const Picture& a, const Picture& b) { return a.m_image == b.m_image; }

private:
    QImage m_image;
};

} // namespace transfold
