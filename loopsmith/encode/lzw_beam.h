// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A beam search over the LZW parse of a small image: at each pixel the few parses that reached it
// in the fewest codes, each with the code table its codes built, tried on with every code the
// table holds from there.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace loopsmith {

struct LzwPixels;

class LzwBeam {
public:
    // The image's codes as LzwEncoder::encode() gives them, the table cleared whenever it holds
    // `limit` codes (at most 4096, a full table cleared too), keeping at most `width` parses at each
    // pixel. Every index must be below 2^codeSize; codeSize is 2 ... 8.
    std::vector<std::uint8_t> encode(const LzwPixels& pixels, int codeSize, int limit, std::size_t width);

    // True when the last encode() cleared the table.
    bool cleared() const { return m_cleared; }

private:
    // One code of a parse: the parse it follows (-1: none), the code, the pixel its string starts
    // at, and how many codes the parse holds with it.
    struct Step {
        std::int32_t parent = -1;
        std::uint16_t code = 0;
        std::uint32_t at = 0;
        std::uint32_t codes = 0; // a clear counted as a code
        std::uint32_t value = 0; // the summed lengths of the strings it added, higher first
        std::uint8_t root = 0;   // the value its string starts with
        bool clearFirst = false; // a clear code before it
        bool added = false;      // the table gained a code between its parent and it
        std::uint16_t next = 0;  // the code the table adds after it
    };
    // Builds the table of the parse ending in `step` as a decoder would, up to its last code,
    // and its codes into m_chain, last first.
    void replay(std::int32_t step);
    // The table of the parse ending in `step`, from the one held now by taking off the codes
    // back to where the two parses part and adding the new parse's from there.
    void moveTo(std::int32_t step);
    // The table entry a step's parent and its first value make.
    std::uint32_t entryOf(const Step& step) const;
    void clearTable();
    // The codes the table holds from pixel `at` on, starting with `root`, with their lengths.
    void matches(const LzwPixels& pixels, std::size_t at, std::uint8_t root);

    int m_codeSize = 0;
    int m_limit = 4096;
    int m_firstCode = 0;
    bool m_cleared = false;
    std::vector<std::uint16_t> m_next; // code << codeSize | value -> longer code, 0: none
    std::vector<std::uint32_t> m_used;
    std::vector<Step> m_steps;
    std::vector<std::int32_t> m_chain;
    std::vector<std::int32_t> m_redo;
    std::int32_t m_current = kUnknown; // the parse whose table m_next holds
    static constexpr std::int32_t kUnknown = -2;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> m_matches; // code, length
};

} // namespace loopsmith
