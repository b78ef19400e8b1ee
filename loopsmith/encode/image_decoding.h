// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The images of a GIF decoded before they are drawn: side by side, one giflib reader a thread,
// each decoding its share and passing over the data of the others (a GIF's images are
// independent LZW streams, and decoding them is most of what compositing costs), the codes
// decoded by a table decoder several times as fast as giflib's.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <gif_lib.h>

namespace loopsmith {

// Each image's indices, its rows in the order its data holds them, by the image's place in the
// file; an image whose codes are not well formed is left empty, for giflib to decode and report
// as it draws. Empty when the images cannot be held within `mostBytes` together, or when giflib
// fails on the file, which a reader in turn then reports.
std::vector<std::vector<GifPixelType>> DecodeImagesSideBySide(std::span<const std::uint8_t> gif,
                                                              std::size_t mostBytes);

// The processors this process may run on (as taskset or a container limits them), at least 1.
std::size_t UsableProcessors();

} // namespace loopsmith
