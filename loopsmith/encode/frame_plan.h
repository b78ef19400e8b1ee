// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one GIF image must draw to turn the canvas a decoder holds into the next frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "loopsmith/encode/composites.h"

namespace loopsmith {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// GIF disposal methods as the control extension writes them.
enum class Disposal : std::uint8_t {
    Keep = 0,
    Background = 2,
    Previous = 3
};

struct FramePlan {
    Box box;
    int delay = 0;
    Disposal disposal = Disposal::Keep; // what follows this frame, chosen with the next one
    std::vector<Argb> colors;           // the frame's pixels inside the box, row by row
    // 1 where the canvas shows that pixel already: drawn or left transparent, it is the same
    std::vector<std::uint8_t> free;
};

// The image that turns `canvas` into `frame`: the box of the pixels that differ (a single pixel at
// the corner when none does), grown to take in `covering` when it is given. Nothing when `frame`
// is transparent where `canvas` is not, which no image can draw.
std::optional<FramePlan> PlanFrame(const std::vector<Argb>& canvas, const std::vector<Argb>& frame, int width,
                                   int height, const std::optional<Box>& covering = std::nullopt);

// The box of the pixels that `before` shows and `after` leaves transparent: what the image
// showing `before` must cover, and clear when it is disposed of, for `after` to be drawn.
// Nothing when there are none.
std::optional<Box> ClearedBetween(const std::vector<Argb>& before, const std::vector<Argb>& after, int width,
                                  int height);

// `canvas` with `box` cleared to transparent, as disposal 2 leaves it.
std::vector<Argb> Cleared(std::vector<Argb> canvas, int width, const Box& box);

} // namespace loopsmith
