// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/screen_edges.h"

#include <algorithm>

namespace loopsmith {
namespace {

std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Low byte first: 0x2C, 0x01 gives 300. Both `at` and `at + 1` must lie inside `bytes`, as
    // nothing is checked here.
    return bytes[at] | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

} // namespace

ScreenSize ScreenOf(std::span<const std::uint8_t> file)
{
    return {Word(file, kScreenSizeAt), Word(file, kScreenSizeAt + 2)};
}

void GrowToImages(std::span<const std::uint8_t> file, const GifLayout& layout, ScreenSize& edges)
{
    // The offsets in `layout.images` count from the start of the body, not of the file.
    const auto body = BodyOf(file, layout);
    for (const std::size_t image : layout.images) {
        // descriptor: separator, left, top, width, height (16 bits each), packed byte
        edges.width = std::max(edges.width, Word(body, image + 1) + Word(body, image + 5));
        // Two 16-bit values add up to at most 131070, which 32 bits hold, so an edge past 65535 is
        // kept here and cut only in GrownScreen.
        edges.height = std::max(edges.height, Word(body, image + 3) + Word(body, image + 7));
    }
}

std::optional<ScreenBytes> GrownScreen(ScreenSize first, ScreenSize edges)
{
    if (edges.width <= first.width && edges.height <= first.height) {
        return std::nullopt;
    }
    // Each side grows on its own: a 100x50 screen with edges 120x40 becomes 120x50, written as
    // 120, 0, 50, 0. An edge of 66000 is cut to 65535.
    const std::uint32_t width = std::min<std::uint32_t>(std::max(first.width, edges.width), 0xFFFF);
    const std::uint32_t height = std::min<std::uint32_t>(std::max(first.height, edges.height), 0xFFFF);
    return ScreenBytes{static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                       static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
}

} // namespace loopsmith
