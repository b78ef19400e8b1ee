#pragma once
// The leading-number value of a text, and the half-to-even rounding used wherever a real
// value becomes a whole number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace loopsmith {

// The value of the number the text begins with: blanks, tabs and line breaks are skipped
// wherever they stand; "." starts decimals, E or D an exponent; &H and &O read hexadecimal
// and octal; a text that does not begin with a number reads as 0.
double LeadingNumberValue(std::string_view text);

// Rounds half to even; nothing when the result does not fit the type.
std::optional<std::int16_t> RoundToInt16(double value);
std::optional<std::uint8_t> RoundToByte(double value);

} // namespace loopsmith
