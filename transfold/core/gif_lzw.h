// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIF's LZW compression of an image's colour indices, where a pixel may be one of two indices
// (an unchanged pixel drawn either transparent or in its own colour): the coder picks, pixel by
// pixel, whichever continues the longest string it knows.
#include <cstdint>
#include <span>

#include <QByteArray>

namespace transfold {

// When the coder empties its string table once all 4096 codes are taken: after `codes` more codes
// have been sent with the full table (0: at once), or never (a GIF decoder adds no more codes to a
// full table, so it may go on being used to the end).
struct LzwReset {
    static constexpr int kNever = -1;
    int codes = 0;
};

// How unchanged pixels that start a new string are drawn when either index would do.
enum class LzwStart {
    LikeTheLast, // as the pixel before was drawn, else the first choice
    First,       // always the first choice
    Longest,     // the one the string table follows further, else as the pixel before
};

struct LzwChoice {
    LzwReset reset;
    LzwStart start = LzwStart::LikeTheLast;
    bool shortBeforeReset = false; // the reset waits for a short string to have been sent
};

// The image data of a GIF image, as it follows the image descriptor (and its local table): the
// minimum code size byte, the codes in sub-blocks of at most 255 bytes and the empty sub-block
// that ends them. Pixel i is first[i] or, where they differ, second[i]; every index is below
// 1 << minCodeSize, which is 2 ... 8. Empty when the spans differ in length or are empty, or an
// index or the code size is out of range.
QByteArray EncodeGifLzw(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                        int minCodeSize, LzwChoice choice);

} // namespace transfold
