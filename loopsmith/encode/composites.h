// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animated GIF as a browser shows it: every frame composited over the ones before it as
// giflib's users and Chromium composite them, one whole picture per frame.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loopsmith/core/result.h"

namespace loopsmith {

// A pixel as 0xAARRGGBB. Every GIF pixel is opaque or transparent, and every transparent one is
// stored as 0, so that two pictures that show the same compare equal.
using Argb = std::uint32_t;
constexpr Argb kTransparent = 0;
constexpr Argb kOpaque = 0xFF000000u;

struct Composite {
    std::vector<Argb> pixels; // width x height, row by row
    int delay = 0;            // hundredths of a second, as the file gives it
};

// A delay as browsers play it: 0 and 1 hundredth are shown for 10.
int ShownDelay(int delay);

struct Composites {
    int width = 0;
    int height = 0;
    std::vector<Composite> frames;
};

// The most pixels all frames of one animation may hold together when composited (1 GiB of them).
constexpr std::size_t kMostCompositePixels = std::size_t{1} << 28;

// Every frame of the GIF in `gif` composited: the canvas starts transparent; an image draws its
// pixels but its transparent colour (and any index beyond its colour table) over the canvas;
// then disposal 2 clears its box to transparent, disposal 3 (and 4, which Chromium reads as 3)
// restores the canvas as it was before the image, and any other keeps it. The delay is that of
// the control extension before each image (0 without one). Fails (NotGif, Truncated, NoImage)
// on a file giflib cannot read whole, an image without a colour table, an empty screen, or
// frames that together would pass kMostCompositePixels; nothing is allocated for an image before
// its declared size has been checked.
// Each run of equal neighbouring frames becomes one, shown for the sum of their delays as
// browsers play them, as long as the sum fits a GIF's 16 bits; a frame on its own keeps its
// delay as it is.
Result<Composites> CompositeFrames(std::span<const std::uint8_t> gif);

// True when the GIF in `gif` composites to exactly `expected` (its size, each frame's pixels and
// delay), compared frame by frame as they come, so that no more than two are held.
bool ShowsFrames(std::span<const std::uint8_t> gif, const Composites& expected);

} // namespace loopsmith
