// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIF's variable-length LZW, with a choice of value at pixels that may show either of two
// indices, and a choice of when the code table starts afresh.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loopsmith/encode/lzw_beam.h"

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

// How the pixels are cut into codes.
enum class LzwParse {
    Greedy,   // each code as long as the table allows
    Flexible, // a code up to 8 pixels shorter where the next code then reaches further
    Deep,     // a code of any shorter length where the next two codes then reach further
    Deeper,   // the same, looking three codes ahead
    Beam,     // of the parses that reach each pixel in the fewest codes, a few kept with the
              // tables they built and tried on with every code that fits (for small images)
    WideBeam, // the same keeping more of them
    Played    // of the longest code and the length that looks best three codes ahead (the next
              // best where that is the longest), the one that reaches furthest when several
              // codes are played on with the table growing as they go
};

class LzwEncoder {
public:
    LzwEncoder() = default;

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
    // A string followed on through the table, at each pixel taking the first of its values that
    // goes on: the code it set out from, the code reached, the pixel it asks about next and how
    // many pixels it went.
    struct Walk {
        std::uint16_t from = 0;
        std::uint16_t node = 0;
        std::size_t j = 0;
        std::size_t length = 0;
    };
    // The code after `node` for pixel i, of its values the one that goes on longer; 0: none.
    // `walk` is the walk from `node` that chose it (j of 0: none), and becomes the new code's.
    std::uint16_t step(const LzwPixels& pixels, std::uint16_t node, std::size_t i, Walk& walk) const;
    // On until the walk stops or has gone `lookahead` pixels.
    void walkTo(const LzwPixels& pixels, Walk& walk, std::size_t lookahead) const;
    // True when `b` goes on further than `a`, counting up to the choice's lookahead; each walk
    // is left where the comparison stopped it.
    bool longer(const LzwPixels& pixels, Walk& a, Walk& b) const;
    // The value pixel i takes when it starts a code (its walk's `from`), that walk left where
    // the choice stopped it.
    Walk startOf(const LzwPixels& pixels, std::size_t i) const;
    // The codes of the longest string from pixel `at` on, beginning with `first`, into m_path;
    // returns its length.
    std::size_t longestMatch(const LzwPixels& pixels, std::size_t at, std::uint8_t first);
    // The length of the greedy code from pixel `at` on, as the table stands (up to the lookahead
    // of a code that follows), found once for each pixel while the table stays as it is.
    std::size_t greedyLength(const LzwPixels& pixels, std::size_t at);
    // How far `codes` greedy codes from pixel `at` on reach, as the table stands.
    std::size_t reachOfCodes(const LzwPixels& pixels, std::size_t at, int codes);
    // Of the longest string's prefixes in m_path, the length whose following codes reach furthest.
    std::size_t parsedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest, LzwParse parse);
    // The length of the played parse's code at pixel `at`, `next` the code the table adds next
    // and `limit` where it stops adding; leaves the table and m_path as they were.
    std::size_t playedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest, int next,
                             int limit);
    // Where the greedy codes after `code`, which ends at pixel `at`, reach, adding to the table.
    std::size_t playedReach(const LzwPixels& pixels, std::size_t at, std::uint16_t code, int next, int limit);
    // Takes off the codes added since m_used held `used` entries, back to the table of `version`;
    // no greedyLength may have been asked in between.
    void rollBack(std::size_t used, std::uint32_t version);
    void addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next);
    // Each value's chain holding the value's own code alone.
    static std::vector<std::vector<std::uint16_t>> ValueChains();
    void clearTable();
    // The table changed: the greedy lengths found so far no longer hold.
    void newTable();

    LzwBeam m_beam;
    int m_codeSize = 0;
    int m_stride = 0;                  // 2^codeSize: the values one code may be followed by
    std::vector<std::uint16_t> m_next; // code << m_codeSize | value -> longer code, 0: none
    std::vector<std::uint32_t> m_used; // the entries of m_next set since the last clear
    bool m_filled = false;
    std::vector<std::uint16_t> m_path;       // the codes of each prefix of the current string
    std::vector<std::uint16_t> m_playedFrom; // m_path while the played parse plays on
    // Each code's string: its length less one and its first value.
    std::vector<std::uint16_t> m_depths;
    std::vector<std::uint8_t> m_roots;
    // For each value v, the codes of v, vv, vvv, ... in the table by depth, so that a walk
    // through a run of v goes down the chain at once; m_pure marks the codes on a chain.
    std::vector<std::vector<std::uint16_t>> m_chains = ValueChains();
    std::vector<std::uint8_t> m_grown; // the values whose chains grew since the last clear
    std::vector<std::uint8_t> m_pure;
    // greedyLength's lengths by pixel, valid where m_stamps holds m_version, which changes with
    // every change of the table (a code left out as known already, or a full table, changes nothing)
    std::vector<std::uint32_t> m_stamps;
    std::vector<std::uint8_t> m_lengths;
    std::uint32_t m_version = 0;
};

// Clears just before each point where the code width would grow, for `codeSize`, smallest first,
// and last the policy that never clears: on pictures the table cannot exploit the codes stay short.
std::vector<ResetPolicy> WidthClears(int codeSize);

// Data split into GIF sub-blocks of at most 255 bytes each, with the zero-length one that ends them.
std::vector<std::uint8_t> SubBlocks(std::span<const std::uint8_t> data);

// The bytes SubBlocks gives for `size` bytes of data.
std::size_t SubBlockedSize(std::size_t size);

} // namespace loopsmith
