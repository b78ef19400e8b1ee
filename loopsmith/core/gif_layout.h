// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the pieces of one GIF file lie in its bytes, found by walking the block structure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "loopsmith/core/result.h"

namespace loopsmith {

inline constexpr std::uint8_t kExtensionIntroducer = 0x21;
inline constexpr std::uint8_t kGraphicControlLabel = 0xF9;
inline constexpr std::uint8_t kApplicationLabel = 0xFF;
inline constexpr std::uint8_t kImageSeparator = 0x2C;
inline constexpr std::uint8_t kTrailer = 0x3B;
inline constexpr std::size_t kHeaderSize = 13;     // signature (6) and logical screen descriptor (7)
inline constexpr std::size_t kDescriptorSize = 10; // image separator and image descriptor
inline constexpr std::uint8_t kColorTableFlag = 0x80;
inline constexpr std::uint8_t kColorTableSizeBits = 0x07;

// Bytes of the colour table that packed flags announce; 0 when the table flag is clear.
std::size_t ColorTableBytes(std::uint8_t flags);

// A run [begin, end) of a file's bytes.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct GifLayout {
    std::size_t headEnd = 0;   // the head is [0, headEnd)
    std::size_t bodyBegin = 0; // the first image separator
    std::size_t bodyEnd = 0;   // the trailer, a stray byte or the end of the file
    std::optional<std::uint8_t> transparentIndex;
    bool transparentFlag = false;     // bit 0 of that control extension's packed byte
    std::uint8_t screenFlags = 0;     // packed byte of the logical screen descriptor
    std::size_t globalTableBytes = 0; // the global table is [13, 13 + globalTableBytes)
    // Every NETSCAPE2.0 or ANIMEXTS1.0 application extension (a loop count) inside the head,
    // whole, in file order.
    std::vector<ByteRange> headLoopingBlocks;
    std::vector<std::size_t> images; // offsets from bodyBegin of every whole image descriptor
    // Offsets from bodyBegin of every whole graphic control extension in the body whose first
    // sub-block holds the 4 bytes of flags, delay and index.
    std::vector<std::size_t> bodyControls;
    // Every NETSCAPE2.0 or ANIMEXTS1.0 application extension in the body, whole, as offsets from
    // bodyBegin in file order.
    std::vector<ByteRange> bodyLoopingBlocks;
    bool endsEarly = false; // the file ends inside a block of the body
    // When the file ends inside an image's data: the bytes that complete it (see
    // CompleteCutImage: the rest of its data written again as codes a decoder takes, with codes
    // for the pixels it lacks, then a terminator), to be written after the body, which then ends
    // where they take over. A block cut before its data is not in the body at all.
    std::vector<std::uint8_t> closing;
};

// The body's bytes, [bodyBegin, bodyEnd) of the file the layout was read from.
std::span<const std::uint8_t> BodyOf(std::span<const std::uint8_t> file, const GifLayout& layout);

// The global colour table's bytes; empty when there is none.
std::span<const std::uint8_t> GlobalTableOf(std::span<const std::uint8_t> file, const GifLayout& layout);

// Walks header, extensions and images without decoding; never reads outside `bytes`.
// NotGif, Truncated or NoImage (the message is describe(code)) with an empty layout on failure;
// a NoImage for a byte that starts no block before the first image names it and its offset,
// "no image in the file: byte 0x65 at offset 13 starts no block".
Result<GifLayout> ReadGifLayout(std::span<const std::uint8_t> bytes);

// True when `bytes`, the start of a file, may be too few for ReadGifLayout: bytes after them
// could change what it gives, since its walk ends inside the header, the global table or a
// block, or at the very end of `bytes`. False once the signature is wrong or the walk has met the
// trailer or a byte that ends it: the rest of the file, however large, is not needed.
bool GifLayoutNeedsMore(std::span<const std::uint8_t> bytes);

} // namespace loopsmith
