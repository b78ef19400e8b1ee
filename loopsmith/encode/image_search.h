// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The smallest of several encodings of one planned GIF image.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "loopsmith/encode/color_table.h"
#include "loopsmith/encode/effort.h"
#include "loopsmith/encode/frame_plan.h"
#include "loopsmith/encode/lzw_encoder.h"

namespace loopsmith {

struct EncodedImage {
    std::vector<std::uint8_t> localTable; // empty: the image uses the global table
    int localSizeBits = 0;
    int transparentIndex = -1; // -1: no transparent colour
    int codeSize = 2;
    bool interlaced = false;        // the rows stored every eighth from 0, from 4, every fourth, every second
    std::vector<std::uint8_t> data; // LZW codes, not yet in sub-blocks

    // The bytes the image takes in the file, besides its descriptor and control extension.
    std::size_t cost() const { return localTable.size() + 1 + SubBlockedSize(data.size()); }
};

// How far the search goes.
enum class SearchDepth {
    Quick,   // one encoding, to compare disposals
    Lean,    // the default search of an animation of many pixels: the best of the greedy
             // encodings, each further parse once
    Default, // the transparency choices and tables, two table resets
    Widest   // and every reset policy
};

SearchDepth DepthFor(Effort effort);

// The smallest encoding of `plan` found at `depth`, with `global` or a table of its own; nothing
// when no table of 256 entries can hold its colours.
std::optional<EncodedImage> EncodeImage(const FramePlan& plan, const ColorTable& global, SearchDepth depth,
                                        LzwEncoder& encoder);

} // namespace loopsmith
