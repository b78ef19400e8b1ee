// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/rounding.h"

#include <cmath>
#include <limits>

namespace loopsmith {
namespace {

// Half to even, independent of the floating-point environment's rounding mode.
double RoundHalfEven(double value)
{
    const double below = std::floor(value);
    // The floor is never above the value, so the fraction runs from 0 up to 1, for negative values
    // too.
    const double fraction = value - below; // exact for every finite double
    if (fraction > 0.5) {
        return below + 1;
    }
    if (fraction < 0.5) {
        return below;
    }
    // Only exact ties get here: 2.5 stays at 2, 3.5 goes to 4, and -2.5, whose floor is the odd
    // -3, goes to -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

template <typename Int>
std::optional<Int> RoundTo(double value)
{
    // NaN would pass both range comparisons below, since each is false for it.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = RoundHalfEven(value);
    // The range applies to the rounded value: for a byte, 255.4 gives 255, but 255.5 becomes 256
    // and is refused.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<std::int16_t> RoundToInt16(double value)
{
    return RoundTo<std::int16_t>(value);
}

std::optional<std::uint8_t> RoundToByte(double value)
{
    return RoundTo<std::uint8_t>(value);
}

} // namespace loopsmith
