// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames as a lossless animated WebP.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/effort.h"

namespace loopsmith {

// The largest width or height a WebP holds.
constexpr int kLongestWebPSide = 16383;

// A lossless animated WebP of `composites` that loops for ever, each frame shown for its delay as
// browsers play a GIF's (ShownDelay): the search libwebp's animation encoder makes for the
// smallest file (each frame's changed box, blended or not, after the frame before kept or
// cleared), with the frames encoded side by side (EncodeWebPSideBySide), at libwebp's usual
// lossless effort or, for Effort::Smallest, at its slowest and strongest (method 6, quality 100).
// Fails with CannotWrite on a canvas wider or higher than kLongestWebPSide or when libwebp fails,
// the value then empty.
Result<std::vector<std::uint8_t>> EncodeWebP(const Composites& composites, Effort effort);

} // namespace loopsmith
