// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames as a lossless animated WebP, through libwebp's animation encoder.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/effort.h"

namespace loopsmith {

// The largest width or height a WebP holds.
constexpr int kLongestWebPSide = 16383;

// A lossless animated WebP of `composites` that loops for ever, each frame shown for its delay as
// browsers play a GIF's (ShownDelay). At Effort::Default, the smaller of libwebp's animation
// encoder with its smallest-file search over each frame's sub-rectangle, blending and disposal,
// and of the same search with the frames encoded side by side (EncodeWebPSideBySide); at
// Effort::Smallest, the latter at libwebp's slowest, strongest setting (method 6, quality 100).
// Fails with CannotWrite on a canvas wider or higher than kLongestWebPSide or when libwebp fails,
// the value then empty.
Result<std::vector<std::uint8_t>> EncodeWebP(const Composites& composites, Effort effort);

} // namespace loopsmith
