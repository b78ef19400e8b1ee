// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal: surfaces and pictures keep QImage::Format_RGB32 pixels (0xFFRRGGBB); colours travel as
// 0x00BBGGRR. Bitwise raster operations work alike on both layouts as long as the alpha byte is
// kept at 0xFF.
#include <cstdint>

#include "transfold/core/color.h"

namespace transfold::detail {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

inline constexpr std::uint32_t ToPixel(Color c)
{
    return kOpaque | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline constexpr Color FromPixel(std::uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

} // namespace transfold::detail
