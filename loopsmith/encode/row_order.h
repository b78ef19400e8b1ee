// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which a GIF image's data holds its rows.
#include <cstddef>
#include <vector>

namespace loopsmith {

// The rows of an image `height` rows tall, as its data holds them: top to bottom, or, interlaced,
// in four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
inline std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height > 0 ? height : 0));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

} // namespace loopsmith
