#pragma once
// Splitting one GIF file into the head (everything before its image) and the body
// (the image and every block after it, up to the trailer), without decoding anything.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

struct GifParts {
    std::vector<std::uint8_t> head;               // signature, screen descriptor, global table, extensions
    std::vector<std::uint8_t> body;               // from the first image separator 0x2C up to the trailer, exclusive
    std::optional<std::uint8_t> transparentIndex; // 7th byte of the last graphic control extension before the image
};

enum class GifPartsError { None, CannotRead, NotGif, Truncated, NoImage };

// A short English text for the error, e.g. "not a GIF file".
std::string describe(GifPartsError error);

struct GifPartsResult {
    GifPartsError error = GifPartsError::None;
    GifParts parts;
    bool ok() const { return error == GifPartsError::None; }
};

// Splits a GIF held in memory. Never reads outside `bytes`; on failure `parts` is empty.
GifPartsResult ReadGifParts(std::span<const std::uint8_t> bytes);

// Reads the whole file and splits it; a file that cannot be read gives CannotRead.
GifPartsResult ReadGifParts(const std::filesystem::path& file);

} // namespace loopsmith
