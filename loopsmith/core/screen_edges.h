// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logical screen an animation needs: the first file's, widened to the right and bottom edges
// of every image of every file, so that decoders show each frame whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "loopsmith/core/gif_layout.h"

namespace loopsmith {

// Logical screen width and height: bytes 6 to 9 of the head, little-endian.
inline constexpr std::size_t kScreenSizeAt = 6;
using ScreenBytes = std::array<std::uint8_t, 4>;

struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The screen size a file's head declares; `file` holds at least the 13 bytes of the header.
ScreenSize ScreenOf(std::span<const std::uint8_t> file);

// Widens `edges` to the right and bottom edges of every image `layout` found in `file`.
void GrowToImages(std::span<const std::uint8_t> file, const GifLayout& layout, ScreenSize& edges);

// The first file's screen widened to `edges`, as the head's bytes 6 to 9, or nothing when every
// image fits it. A screen holds at most 65535 pixels each way.
std::optional<ScreenBytes> GrownScreen(ScreenSize first, ScreenSize edges);

} // namespace loopsmith
