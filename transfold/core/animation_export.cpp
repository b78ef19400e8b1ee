// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_export.h"

#include <algorithm>
#include <cstdlib>

#include "transfold/core/output_file.h"

namespace transfold {

namespace {

// Turns a count of pictures and the timing options into a playing order with delays, and carries a
// row of pictures through an encoder into a file. AnimationTimeline sets order and delays, and
// MergeEqualNeighbours folds repeated pictures of such a timeline into fewer stored frames.
// WriteAnimation picks the format from the path and has EncodeAnimation run the encoder that the
// format's table row makes; the path is written only once encoding has succeeded. No state is kept
// between calls.
int EndDelay(const AnimationOptions& options)
{
    const int delay = options.delay.value_or(kEndFrameDelay);
    return options.hold ? std::max(delay, *options.hold) : delay;
}

} // namespace

std::vector<AnimationFrame> AnimationTimeline(int pictures, const AnimationOptions& options)
{
    std::vector<AnimationFrame> out;
    if (pictures <= 0) {
        return out;
    }
    std::vector<int> order;
    for (int k = 0; k < pictures; ++k) {
        order.push_back(k);
    }
    // Four pictures play as 0 1 2 3 2 1: picture 0 is left off the way back because the loop
    // starts with it again. One or two pictures gain no frames here.
    if (options.bounce) {
        for (int k = pictures - 2; k >= 1; --k) {
            order.push_back(k);
        }
    }
    const int middle = options.delay.value_or(kFrameDelay);
    const int end = EndDelay(options);
    for (const int picture : order) {
        const bool isEnd = picture == 0 || picture == pictures - 1;
        // The clamp comes last, so it also bounds a hold: 70000 becomes 65535, and a negative
        // delay becomes 0.
        out.push_back({picture, std::clamp(isEnd ? end : middle, 0, kMaxAnimationDelay)});
    }
    return out;
}

std::vector<StoredFrame> MergeEqualNeighbours(const std::vector<AnimationFrame>& timeline,
                                              const std::vector<bool>& equalToBefore)
{
    // players show a frame of 0 or 1 hundredth for longer than it says
    constexpr int kShortest = 2;
    const auto equal = [&equalToBefore](int a, int b) {
        // An entry compares picture k with k - 1, so the larger index is the one to read in either
        // direction: going back from 3 to 2 reads entry 3.
        const int later = std::max(a, b);
        const bool known = later >= 0 && static_cast<std::size_t>(later) < equalToBefore.size();
        return a == b || (std::abs(a - b) == 1 && known && equalToBefore[static_cast<std::size_t>(later)]);
    };
    std::vector<StoredFrame> out;
    for (std::size_t p = 0; p < timeline.size(); ++p) {
        const AnimationFrame& frame = timeline[p];
        if (!out.empty()) {
            StoredFrame& last = out.back();
            // The frame just before is compared, which may itself have been joined; last.delay is
            // the sum so far, so equal frames of 200, 10 and 10 become one of 220.
            const bool joins = equal(timeline[p - 1].picture, frame.picture) && last.delay >= kShortest &&
                               frame.delay >= kShortest && last.delay + frame.delay <= kMaxAnimationDelay;
            if (joins) {
                last.delay += frame.delay;
                continue;
            }
        }
        out.push_back({p, frame.delay});
    }
    return out;
}

Result<QByteArray> EncodeAnimation(std::span<const Picture> frames, AnimationFormat format,
                                   const AnimationOptions& options)
{
    // The encoder is told the count up front and must then get exactly that many pictures. An
    // empty span skips the loop and leaves the failure to finish().
    const std::unique_ptr<AnimationEncoder> encoder =
        AnimationFormatOf(format).makeEncoder(static_cast<int>(frames.size()), options);
    for (const Picture& frame : frames) {
        if (Status added = encoder->add(frame); !added.ok()) {
            return added;
        }
    }
    return encoder->finish();
}

Status WriteAnimation(const QString& path, std::span<const Picture> frames, const AnimationOptions& options)
{
    const std::optional<AnimationFormat> format = AnimationFormatFor(path);
    if (!format) {
        return {StatusCode::BadArgument,
                QStringLiteral("%1: an animation's name ends in %2").arg(path, AnimationEndingsText())};
    }
    const Result<QByteArray> encoded = EncodeAnimation(frames, *format, options);
    if (!encoded.ok()) {
        return {encoded.code(), QStringLiteral("%1: %2").arg(path, encoded.message())};
    }
    return WriteWholeFile(path, encoded.value());
}

} // namespace transfold
