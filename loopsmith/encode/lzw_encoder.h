// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIF's variable-length LZW, with a choice of value at pixels that may show either of two
// indices, and a choice of when the code table starts afresh.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace loopsmith {

// When the code table is cleared. A decoder that meets a full table (4096 codes) goes on with it
// as it is, adding nothing, until a clear code comes.
struct ResetPolicy {
    // Clear as soon as the table holds this many codes (at most 4096); 0 keeps a full table.
    int clearAt = 4096;
    // With a full table kept: clear once the codes of the last `window` pixels take more than
    // `worsen` times the bits per pixel they took while the table filled; 0 never clears.
    double worsen = 0;
    int window = 4096;
};

// The pixels of one image: each either a fixed index (`first[i] == second[i]`) or one of two,
// `first[i]` preferred when both continue a code equally.
struct LzwPixels {
    std::span<const std::uint8_t> first;
    std::span<const std::uint8_t> second;
};

class LzwEncoder {
public:
    LzwEncoder();

    // The image's compressed codes, a clear code first and the end code last, packed from the
    // lowest bit, without the code-size byte or sub-block lengths. Every index must be below
    // 2^codeSize; codeSize is 2 ... 8. Where a pixel has two values the one that makes the
    // current code longer is taken (writing it into `chosen`, as long as the pixels, when given).
    std::vector<std::uint8_t> encode(const LzwPixels& pixels, int codeSize, const ResetPolicy& policy,
                                     std::vector<std::uint8_t>* chosen = nullptr);

private:
    std::uint16_t child(std::uint16_t code, std::uint8_t value) const;
    void addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next);
    void clearTable();

    int m_stride = 0;                  // 2^codeSize: the values one code may be followed by
    std::vector<std::uint16_t> m_next; // code * m_stride + value -> longer code, 0: none
    std::vector<std::uint32_t> m_used; // the entries of m_next set since the last clear
};

// Data split into GIF sub-blocks of at most 255 bytes each, with the zero-length one that ends them.
std::vector<std::uint8_t> SubBlocks(std::span<const std::uint8_t> data);

// The bytes SubBlocks gives for `size` bytes of data.
std::size_t SubBlockedSize(std::size_t size);

} // namespace loopsmith
