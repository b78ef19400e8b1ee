// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames as libwebp's own animation encoder stores them: the file our own search
// (EncodeWebPSideBySide) is measured against.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"

namespace loopsmith {

// A lossless animated WebP of `composites` that loops for ever, each frame shown for its delay
// as browsers play a GIF's (ShownDelay), made by libwebp's WebPAnimEncoder with the size kept
// smallest (minimize_size) at `method` (0 ... 6) and `quality` (0 ... 100), as img2webp
// -lossless -min_size makes it of the same frames.
// Fails with CannotWrite when libwebp does, the value then empty.
Result<std::vector<std::uint8_t>> EncodeWebPAnimation(const Composites& composites, int method,
                                                      float quality);

} // namespace loopsmith
