// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an animation shows over time, for comparing two files of any format: each picture and
// how long it stays, equal neighbours joined. The tests and the benchmark read files back with
// it; the encoders do not use it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"

namespace loopsmith {

struct Shown {
    std::vector<Argb> pixels;
    int milliseconds = 0;
    bool operator==(const Shown&) const = default;
};

struct Timeline {
    int width = 0;
    int height = 0;
    std::vector<Shown> frames;
    bool operator==(const Timeline&) const = default;
};

// The frames of a GIF as browsers play them (ShownDelay).
Timeline TimelineOf(const Composites& composites);

// A GIF (by its signature) composited, or a WebP decoded by libwebp's animation decoder (its
// frames' durations as written); transparent pixels are 0 in both. Fails with NotGif on anything
// else and with the decoder's cause on a file it cannot read.
Result<Timeline> ReadTimeline(std::span<const std::uint8_t> file);

// Empty when the two show the same; else where they first differ ("frame 3: pixels differ").
// When both show one picture, how long its frame says it lasts does not count.
std::string TimelineDifference(const Timeline& expected, const Timeline& got);

} // namespace loopsmith
