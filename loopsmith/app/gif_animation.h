// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of a GIF as a browser shows them: decoded by giflib and painted one after another
// on a canvas that starts transparent, each frame's disposal applied before the next is drawn.
// Every size is checked from the descriptors before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <QImage>
#include <QString>

namespace loopsmith {

// NotGif: giflib cannot open the data (no signature, a cut screen descriptor). Damaged: a block
// or image ends early or is malformed. NoImage: the data holds no image. TooLarge: the canvas or
// an image is beyond kMaxDecodedPixels, or all frames together would need more memory than a
// preview may take.
enum class AnimationFault {
    None,
    NotGif,
    Damaged,
    NoImage,
    TooLarge
};

// A short English text for the fault, e.g. "not a GIF file".
QString describe(AnimationFault fault);

struct AnimationFrame {
    // the whole canvas after this frame is drawn, 32-bit premultiplied; unpainted pixels transparent
    QImage image;
    int delayHundredths = 0;  // the delay the file declares
    int disposal = 0;         // the disposal method the file declares (0 ... 7)
    bool transparent = false; // the frame declares a transparent colour
};

struct DecodedAnimation {
    AnimationFault fault = AnimationFault::None;
    QString message; // on failure, the fault and giflib's reason
    std::vector<AnimationFrame> frames;

    bool ok() const { return fault == AnimationFault::None; }
};

// Decodes `bytes` and composites at most `maxFrames` frames (0: every frame) over a canvas of the
// logical screen's size (the first image's when the screen is empty). Pixels outside the canvas
// are cut off; a colour index beyond its table paints black. On failure (any frame that cannot be
// shown whole) the frames are empty and the message begins with describe(fault).
DecodedAnimation DecodeAnimation(std::span<const std::uint8_t> bytes, std::size_t maxFrames = 0);

// The time, in milliseconds, a browser shows a frame declaring `hundredths`: delays of 0 and 1
// are played as 10 hundredths.
int PlayedDelayMs(int hundredths);

} // namespace loopsmith
