// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/differing_box.h"

#include <algorithm>

namespace transfold {

QRect DifferingBox(const QImage& before, const QImage& now)
{
    // The edges start inside out, so the first differing pixel sets all four; right stays -1 only
    // when no pixel differs.
    int left = now.width(), top = now.height(), right = -1, bottom = -1;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        for (int x = 0; x < now.width(); ++x) {
            if (a[x] != b[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both corners are inclusive: a single differing pixel at (3, 2) gives a 1 x 1 box there.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace transfold
