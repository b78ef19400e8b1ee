#pragma once
// Splitting one GIF file into the head (everything before its image) and the body
// (the image and every block after it, up to the trailer), without decoding anything.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

struct GifParts {
    std::vector<std::uint8_t> head; // signature, screen descriptor, global table, extensions
    std::vector<std::uint8_t> body; // from the first image separator 0x2C up to the trailer, exclusive
    std::optional<std::uint8_t>
        transparentIndex;                  // 7th byte of the last graphic control extension before the image
    std::uint8_t screenFlags = 0;          // packed byte of the logical screen descriptor
    std::vector<std::uint8_t> globalTable; // the global colour table; empty when there is none
    std::vector<std::size_t> imageOffsets; // offset in `body` of every whole image descriptor
    bool endsEarly = false;                // the file ends inside a block; the body runs to its end
};

// NotGif: no "GIF" signature. Truncated: the file ends inside its header, global table, an
// extension before the image, or the first image's descriptor or local table. NoImage: the
// trailer, the end, or a byte that starts no block comes before any image.
enum class GifPartsError {
    None,
    CannotRead,
    NotGif,
    Truncated,
    NoImage
};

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

// The same, with the system's reason in `readError` when the file cannot be read.
GifPartsResult ReadGifParts(const std::filesystem::path& file, std::string& readError);

} // namespace loopsmith
