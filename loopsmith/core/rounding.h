// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The half-to-even rounding used wherever a real value becomes a whole number.
#include <cstdint>
#include <optional>

namespace loopsmith {

// Rounds half to even; nothing when the value is not finite or the result does not fit the type.
std::optional<std::int16_t> RoundToInt16(double value);
std::optional<std::uint8_t> RoundToByte(double value);

} // namespace loopsmith
