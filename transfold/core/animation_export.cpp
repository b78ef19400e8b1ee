// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_export.h"

#include <algorithm>

#include "transfold/core/output_file.h"

namespace transfold {

namespace {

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
    if (options.bounce) {
        for (int k = pictures - 2; k >= 1; --k) {
            order.push_back(k);
        }
    }
    const int middle = options.delay.value_or(kFrameDelay);
    const int end = EndDelay(options);
    for (const int picture : order) {
        const bool isEnd = picture == 0 || picture == pictures - 1;
        out.push_back({picture, std::clamp(isEnd ? end : middle, 0, kMaxAnimationDelay)});
    }
    return out;
}

Result<QByteArray> EncodeAnimation(std::span<const Picture> frames, AnimationFormat format,
                                   const AnimationOptions& options)
{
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
