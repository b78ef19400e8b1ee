// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composited frames stored again as a GIF as small as a search finds, every frame showing the
// same pixels.
#include <cstdint>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/effort.h"

namespace loopsmith {

// A GIF that loops for ever and shows `composites` frame by frame, each for its delay: every
// frame is cut to the box that changes, with the disposal before it that makes it smallest,
// unchanged pixels left transparent where that pays, one global colour table where the colours
// allow it (cut to its most used colours where padding it would cost more) and a local one where
// that is smaller, and of several LZW encodings, row by row or interlaced, the smallest
// (Effort::Smallest tries more). The result is read back and compared with `composites`.
// Fails with CannotWrite, the value then empty, when a frame needs more than 256 colours and a
// transparent one in one image, or the file would not show the same frames.
Result<std::vector<std::uint8_t>> OptimizeGif(const Composites& composites, Effort effort);

// The size of a GIF of `composites` found by a quick search (OptimizeGif's first step, whose
// further search mostly makes it smaller still), not read back: a fast way of saying that an
// optimised GIF would be smaller than another file. 0 when no such GIF can be made.
std::size_t QuickOptimizedGifBytes(const Composites& composites);

} // namespace loopsmith
