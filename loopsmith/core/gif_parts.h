// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting one GIF file into the head (everything before its image) and the body
// (the image and every block after it, up to the trailer), without decoding anything.
#include "loopsmith/core/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace loopsmith {

struct GifParts {
    std::vector<std::uint8_t> head; // signature, screen descriptor, global table, extensions
    std::vector<std::uint8_t> body; // from the first image separator 0x2C up to the trailer, exclusive
    std::optional<std::uint8_t>
        transparentIndex;         // 7th byte of the last graphic control extension before the image
    bool transparentFlag = false; // that extension's packed byte sets bit 0, the transparent-colour flag
    std::uint8_t screenFlags = 0; // packed byte of the logical screen descriptor
    std::vector<std::uint8_t> globalTable; // the global colour table; empty when there is none
    std::vector<std::size_t> imageOffsets; // offset in `body` of every whole image descriptor
    bool endsEarly = false;                // the file ends inside a block; the body runs to its end
};

// Splits a GIF held in memory. Never reads outside `bytes`; on failure (NotGif, Truncated,
// NoImage, the message describe(code)) the parts are empty.
Result<GifParts> ReadGifParts(std::span<const std::uint8_t> bytes);

// Reads the whole file and splits it: CannotRead with the system's reason when it cannot be
// read, else the failures above with the message naming the file.
Result<GifParts> ReadGifParts(const std::filesystem::path& file);

} // namespace loopsmith
