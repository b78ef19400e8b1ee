// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames as a lossless animated WebP whose frames are encoded side by side: each
// frame's candidates (blended over the canvas or not, after the frame before kept or cleared)
// are independent of one another, so all of them are encoded at once and the smallest chain of
// them is kept.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"

namespace loopsmith {

// A lossless animated WebP of `composites` that loops for ever, each frame shown for its delay
// as browsers play a GIF's (ShownDelay), encoded with `method` (0 ... 6) and `quality` (0 ... 100,
// the effort of lossless coding), on as many threads as the machine has. A single frame is a
// still WebP. Fails with CannotWrite when libwebp does, the value then empty.
Result<std::vector<std::uint8_t>> EncodeWebPSideBySide(const Composites& composites, int method,
                                                       float quality);

} // namespace loopsmith
