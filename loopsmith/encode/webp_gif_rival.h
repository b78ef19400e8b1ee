// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quick guess at how small a GIF of the same frames could be, so that a WebP is set beside a
// searched GIF only when that GIF might win.
#include <atomic>
#include <cstddef>

#include "loopsmith/encode/composites.h"

namespace loopsmith {

// A searched GIF (QuickOptimizedGifBytes) is at least this part of a plain one (PlainGifBytes):
// 0.93 of it at the lowest on the benchmark's drawn sets, 0.75 on the real animations (frames of
// many colours each drawing a few), kept lower for a margin.
constexpr double kSearchedGifAtLeast = 0.6;

// The bytes of a GIF of `composites` stored as a plain encoder stores it: one table of every
// colour (a byte a pixel past 255 of them), each frame's box of what changed since the frame
// before (after the frame before clears its box where a pixel turns transparent, the whole opaque
// part where that is not enough), each box the smaller of two
// greedy LZW runs that leave unchanged pixels transparent or drawn where that makes a code longer,
// the one preferring transparency, the other the colour. A searched GIF is rarely much smaller.
// Counting stops once the bytes pass `enough`, read before each frame, so that another thread may
// lower it while the counting goes on.
std::size_t PlainGifBytes(const Composites& composites, const std::atomic<std::size_t>& enough);
std::size_t PlainGifBytes(const Composites& composites);

} // namespace loopsmith
