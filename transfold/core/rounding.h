// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning real values into whole numbers: halves go to the even neighbour.
#include <cmath>

namespace transfold {

// Nearest whole value, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
inline double RoundHalfEven(double v)
{
    return std::nearbyint(v);
}

// RoundHalfEven as an int, clamped to +/- 1e9 so that huge or non-finite values stay defined.
inline int RoundToInt(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    const double r = std::nearbyint(v);
    if (r > 1e9) {
        return 1000000000;
    }
    if (r < -1e9) {
        return -1000000000;
    }
    return static_cast<int>(r);
}

} // namespace transfold
