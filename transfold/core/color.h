// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the window and the engine keep them: 0x00BBGGRR, red in the low byte.
#include <cstdint>
#include <optional>

#include <QString>

namespace transfold {

using Color = std::uint32_t;

inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kWhite = 0x00FFFFFF;

// Shadow colour of a caption: red is the mean of the two reds rounded half to even, green and blue
// are sums of halves floored one by one (white on black gives 0x007F7F80). Only the low 24 bits of
// each argument count.
Color BlendColor(Color fore, Color back);

// The three components of the low 24 bits.
void SplitColor(Color color, std::int16_t& red, std::int16_t& green, std::int16_t& blue);

// "255,128,000": the components as decimal numbers of at least three digits joined by ",".
QString ColorReadout(Color color);

// The colour a "#RRGGBB" text names (six hexadecimal digits in any letter case after "#", red
// first, as web pages write colours); nothing for any other text, blanks included.
std::optional<Color> ParseHexColor(const QString& text);
// "#RRGGBB" in upper case for the low 24 bits.
QString HexColorText(Color color);

} // namespace transfold
