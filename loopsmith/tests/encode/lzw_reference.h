// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain, slow LZW encoder that walks the code table afresh for every question, kept to check
// that the fast encoder writes the very same codes for every parse and reset policy.
#include "loopsmith/encode/lzw_encoder.h"

namespace loopsmith::test {

class ReferenceLzw {
public:
    ReferenceLzw() = default;

    // The image's compressed codes, the end code last (a clear code first only in an empty
    // image), packed from the lowest bit, without the code-size byte or sub-block lengths. Every index must
    // be below 2^codeSize; codeSize is 2 ... 8. Where a pixel has two values the one that makes the current
    // code longer is taken.
    std::vector<std::uint8_t> encode(const LzwPixels& pixels, int codeSize, const ResetPolicy& policy,
                                     LzwParse parse = LzwParse::Greedy);

    // True when the last encode() filled the code table, so that its reset policy mattered.
    bool filled() const { return m_filled; }

private:
    std::uint16_t child(std::uint16_t code, std::uint8_t value) const;
    // The code after `node` for pixel i, of its values the one that goes on longer; 0: none.
    std::uint16_t step(const LzwPixels& pixels, std::uint16_t node, std::size_t i) const;
    // How many pixels from pixel j on continue the code `node`, up to `lookahead`.
    std::size_t reach(const LzwPixels& pixels, std::uint16_t node, std::size_t j,
                      std::size_t lookahead) const;
    // The value pixel i takes when it starts a code.
    std::uint8_t startOf(const LzwPixels& pixels, std::size_t i) const;
    // The codes of the longest string from pixel `at` on, beginning with `first`, into m_path;
    // returns its length.
    std::size_t longestMatch(const LzwPixels& pixels, std::size_t at, std::uint8_t first);
    // The length of the greedy code from pixel `at` on, as the table stands (looking ahead as
    // far as reach() does), found once per choice of a code.
    std::size_t greedyLength(const LzwPixels& pixels, std::size_t at);
    // How far `codes` greedy codes from pixel `at` on reach, as the table stands.
    std::size_t reachOfCodes(const LzwPixels& pixels, std::size_t at, int codes);
    // Of the longest string's prefixes in m_path, the length whose following codes reach furthest.
    std::size_t parsedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest, LzwParse parse);
    void addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next);
    void clearTable();

    int m_stride = 0;                  // 2^codeSize: the values one code may be followed by
    std::vector<std::uint16_t> m_next; // code * m_stride + value -> longer code, 0: none
    std::vector<std::uint32_t> m_used; // the entries of m_next set since the last clear
    bool m_filled = false;
    std::vector<std::uint16_t> m_path; // the codes of each prefix of the current string
    // greedyLength's lengths by pixel, valid where m_stamps holds the current m_stamp
    std::vector<std::uint32_t> m_stamps;
    std::vector<std::uint8_t> m_lengths;
    std::uint32_t m_stamp = 0;
};

} // namespace loopsmith::test
