// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawn transition as one looping animation file of a format of the format table, one frame per
// bitmap.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QString>

#include "transfold/core/animation_formats.h"
#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

struct AnimationOptions {
    std::optional<int> delay;   // hundredths of a second for every frame, the two ends included
    std::optional<int> hold;    // then the first and the last picture for at least this long
    bool bounce = false;        // there and back: A ... B ... the frame after A, the ends not doubled
    std::optional<int> quality; // WebP lossy 0 ... 100; lossless when empty (GIF ignores it)
    bool smallest = false;      // spend more time for the last bytes of a smaller file

    friend bool operator==(const AnimationOptions&, const AnimationOptions&) = default;
};

// The preview's timing: the first and the last picture 200 hundredths, every other one 10.
inline constexpr int kEndFrameDelay = 200;
inline constexpr int kFrameDelay = 10;
// The longest delay a GIF frame holds, in hundredths.
inline constexpr int kMaxAnimationDelay = 65535;

// One frame of the animation: which picture it shows and for how many hundredths.
struct AnimationFrame {
    int picture = 0;
    int delay = 0;
    friend bool operator==(const AnimationFrame&, const AnimationFrame&) = default;
};

// The frames of an animation of `pictures` pictures in playing order. Without bounce, pictures
// 0 ... n - 1; with it, 0 ... n - 1 and back to 1 (2 x (n - 1) frames, 1 for a single picture).
// Every frame takes options.delay when given, else kFrameDelay; a frame showing picture 0 or
// n - 1 takes kEndFrameDelay unless a delay is given, and at least options.hold when that is
// given. Delays are clamped to 0 ... kMaxAnimationDelay. Empty for no pictures.
std::vector<AnimationFrame> AnimationTimeline(int pictures, const AnimationOptions& options);

// A frame the file stores: the timeline's frame at `position`, shown for `delay` hundredths.
struct StoredFrame {
    std::size_t position = 0;
    int delay = 0;
    friend bool operator==(const StoredFrame&, const StoredFrame&) = default;
};

// The frames a file stores of `timeline`: a frame showing the same picture as the one before
// (equalToBefore[k] says picture k equals picture k - 1; entry 0 is not read) joins that one,
// their delays added, as a browser shows one picture for both their times. Frames stay apart where
// the sum would pass kMaxAnimationDelay, and a frame of 0 or 1 hundredth never joins nor is joined,
// as players stretch such a frame each in their own way. `equalToBefore` has an entry per picture.
std::vector<StoredFrame> MergeEqualNeighbours(const std::vector<AnimationFrame>& timeline,
                                              const std::vector<bool>& equalToBefore);

// The frames as one animation file that loops for ever (GIF: NETSCAPE2.0 loop count 0; WebP: loop
// count 0) showing the frames of AnimationTimeline, equal neighbours joined as MergeEqualNeighbours
// joins them. GIF frames keep their colours exactly when they have at most 256, else get 256
// chosen and dithered by libimagequant, as bmp2png --gif makes them. WebP frames are lossless
// (decoded, every pixel equal to the bitmap's) unless options.quality asks for lossy. Every frame
// stores only the box that changed since the frame before, in the smallest of several ways (a
// lossy one keeps exactly what the canvas shows where nothing changed); options.smallest searches
// more of them. NothingToSave for no frames or an empty picture; BadArgument for frames of
// different sizes, a quality outside 0 ... 100 or a size the format cannot hold (GIF 65535, WebP
// 16383 on a side); Unwritable when an encoder fails.
Result<QByteArray> EncodeAnimation(std::span<const Picture> frames, AnimationFormat format,
                                   const AnimationOptions& options);

// EncodeAnimation in the format AnimationFormatFor(path) names, written to `path` as
// WriteWholeFile does: the whole file or, on failure, the earlier file as it was and no
// temporary file. BadArgument for a name of no format in the format table; the message names the
// file and the cause.
Status WriteAnimation(const QString& path, std::span<const Picture> frames, const AnimationOptions& options);

} // namespace transfold
