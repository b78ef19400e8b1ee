// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting one GIF file into the head (everything before its image) and the body
// (the image and every block after it, up to the trailer), without decoding anything.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "loopsmith/core/gif_layout.h"
#include "loopsmith/core/result.h"

namespace loopsmith {

// The file's layout (its transparent index and flag, screen flags, images, whether it ends early)
// with the two runs of bytes it marks copied out: the head [0, headEnd) holds the signature,
// screen descriptor, global table (from byte 13) and the extensions before the image, up to the
// last control extension before it; the body [bodyBegin, bodyEnd) runs from the first image separator 0x2C up
// to the trailer, exclusive. The offsets in `images` count from the start of `body`.
struct GifParts : GifLayout {
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> body;
};

// Splits a GIF held in memory. Never reads outside `bytes`; on failure (NotGif, Truncated,
// NoImage, the message describe(code)) the parts are empty.
Result<GifParts> ReadGifParts(std::span<const std::uint8_t> bytes);

// Reads the whole file and splits it: CannotRead with the system's reason when it cannot be
// read, else the failures above with the message naming the file.
Result<GifParts> ReadGifParts(const std::filesystem::path& file);

} // namespace loopsmith
