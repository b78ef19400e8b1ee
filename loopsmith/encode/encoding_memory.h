// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much memory storing an animation again may take, so that a large one is refused with a
// message, or encoded with fewer threads, before the machine runs out or starts to swap.
#include <cstddef>

namespace loopsmith {

// Bytes the optimised GIF's search holds for each composited pixel beside the composite itself
// (its plans, candidates and encoded images), measured on large frames of noise, the worst case.
constexpr std::size_t kGifBytesPerPixel = 16;
// The same for a WebP: the composites and the quick GIF measured beside it.
constexpr std::size_t kWebPBytesPerPixel = 20;
// What one of libwebp's lossless encodings holds for each pixel of its picture while it runs.
constexpr std::size_t kLibwebpBytesPerPixel = 128;

// The bytes an encoding may take: half the machine's memory, and no more than half of what the
// process's address-space and data-size limits allow; at least 64 MiB.
std::size_t MemoryForEncoding();

// How many of `wanted` encodings, each of `bytesEach`, may run at once within half of
// MemoryForEncoding(), the other half being the frames a WebP holds meanwhile: at least 1.
std::size_t EncodingsAtOnce(std::size_t wanted, std::size_t bytesEach);

} // namespace loopsmith
