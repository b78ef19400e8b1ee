// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_animation.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>

#include "loopsmith/app/animation_frames.h"

namespace loopsmith {
namespace {

// Frames above 64 Mi pixels together (256 MiB of 32-bit colour) are refused rather than held.
constexpr qint64 kMaxTotalPixels = qint64(64) << 20;

// Carries no frames, so a caller gets either the whole result or a fault, not the frames decoded
// before it.
DecodedAnimation Fault(AnimationFault fault, const QString& message)
{
    DecodedAnimation result;
    result.fault = fault;
    result.message = message;
    return result;
}

} // namespace

QString describe(AnimationFault fault)
{
    switch (fault) {
    case AnimationFault::None: return QCoreApplication::translate("loopsmith", "no fault");
    case AnimationFault::NotGif: return QCoreApplication::translate("loopsmith", "not a GIF file");
    case AnimationFault::Damaged: return QCoreApplication::translate("loopsmith", "the GIF data is damaged");
    case AnimationFault::NoImage: return QCoreApplication::translate("loopsmith", "the GIF holds no image");
    case AnimationFault::TooLarge: return QCoreApplication::translate("loopsmith", "too large to preview");
    }
    return {};
}

// Refuses what can be told from the scan first, then the total size, and only then draws the
// frames in order. The first fault met ends the work.
DecodedAnimation DecodeAnimation(std::span<const std::uint8_t> bytes, std::size_t maxFrames)
{
    // The bytes are copied into shared storage, so the caller's span need only last for this call.
    AnimationFrames frames(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
    if (frames.fault() != AnimationFault::None) {
        return Fault(frames.fault(), frames.message());
    }
    if (frames.cropped()) {
        return Fault(AnimationFault::TooLarge, describe(AnimationFault::TooLarge));
    }
    // Every image is looked at, even those past maxFrames: a skipped fifth image refuses the file
    // though only one frame was asked for.
    for (const ScannedImage& image : frames.images()) {
        if (image.skipped) {
            return Fault(AnimationFault::TooLarge,
                         describe(AnimationFault::TooLarge) + QStringLiteral(": ") + image.fault);
        }
    }
    if (!frames.message().isEmpty()) {
        return Fault(AnimationFault::Damaged,
                     describe(AnimationFault::Damaged) + QStringLiteral(": ") + frames.message());
    }
    std::size_t count = frames.images().size();
    // Zero means no limit.
    if (maxFrames > 0) {
        count = std::min(count, maxFrames);
    }
    const QSize size = frames.canvasSize();
    // The product is taken in 64 bits, as an int could overflow. It counts only the frames to be
    // returned: on a canvas of 1024 by 1024, 64 frames just fit and 65 are refused.
    if (qint64(size.width()) * size.height() * qint64(count) > kMaxTotalPixels) {
        return Fault(AnimationFault::TooLarge, describe(AnimationFault::TooLarge));
    }
    frames.setCacheBytes(0); // the result holds every frame already
    DecodedAnimation result;
    result.frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QImage image = frames.frame(static_cast<int>(i));
        const ScannedImage& scanned = frames.images()[i];
        // Looked at after frame() has run, so that a fault recorded while drawing this image is
        // caught along with one from the scan.
        if (!scanned.fault.isEmpty()) {
            const AnimationFault fault = scanned.skipped ? AnimationFault::TooLarge : AnimationFault::Damaged;
            return Fault(fault, describe(fault) + QStringLiteral(": ") + scanned.fault);
        }
        // A negative index stands for no transparent colour.
        result.frames.push_back({image, scanned.control.delayHundredths, scanned.control.disposal,
                                 scanned.control.transparentIndex >= 0});
    }
    return result;
}

int PlayedDelayMs(int hundredths)
{
    // Delays of 0 and 1 play as 10 hundredths, longer ones as given: 0 and 1 give 100 ms, 2 gives
    // 20 ms, 10 gives 100 ms.
    return (hundredths <= 1 ? 10 : hundredths) * 10;
}

} // namespace loopsmith
