// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames as a lossless animated WebP whose frames are encoded side by side: each
// frame's candidates (its changed box blended over the canvas or not, after the frame before kept
// or cleared) depend only on that frame and the one before, so all of them are encoded at once,
// and the smallest chain of them is kept. A candidate that cannot pay is not encoded: one after a
// clearing that turns no pixel transparent, or a blended one that leaves no pixel out.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"

namespace loopsmith {

// A setting of libwebp's lossless coder: `method` 0 ... 6 and `quality` 0 ... 100.
struct WebPSetting {
    int method = 4;
    float quality = 75;
};

// How hard the search works: every candidate is encoded with `measure` and the smallest chain of
// them found; when `final` differs, every candidate on a chain that measured at most `slack` (a
// fraction of its frame's size in the smallest chain) above the smallest is encoded again with
// it, each keeping the smaller of its two encodings, and the smallest chain is found again.
struct WebPSearch {
    WebPSetting measure;
    WebPSetting final;
    double slack = 0;
};

// A lossless animated WebP of `composites` that loops for ever, each frame shown for its delay
// as browsers play a GIF's (ShownDelay), searched as `search` says, on as many threads as the
// machine has. A single frame is a still WebP. Fails with CannotWrite when libwebp does, the
// value then empty.
Result<std::vector<std::uint8_t>> EncodeWebPSideBySide(const Composites& composites,
                                                       const WebPSearch& search);

} // namespace loopsmith
