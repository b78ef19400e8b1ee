// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The images of a GIF decoded side by side, one giflib reader a thread, each decoding its share
// and skipping the data of the others: a GIF's images are independent LZW streams, and decoding
// them is most of what compositing costs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <gif_lib.h>

namespace loopsmith {

// Each image's indices, its rows in the order its data holds them, by the image's place in the
// file. Empty when decoding side by side does not pay (one processor, one image, few pixels) or cannot be
// done within `mostBytes` together; empty too when giflib fails on the file, which a reader in
// turn then reports.
std::vector<std::vector<GifPixelType>> DecodeImagesSideBySide(std::span<const std::uint8_t> gif,
                                                              std::size_t mostBytes);

// The processors this process may run on (as taskset or a container limits them), at least 1.
std::size_t UsableProcessors();

} // namespace loopsmith
