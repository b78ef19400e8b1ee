// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Animations read back by their formats' own libraries: giflib for GIF, libwebp's demuxer for
// WebP, frame for frame as a player composes them.
#include <ostream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace transfold::test {

struct DecodedAnimation {
    bool ok = false;
    std::string error;          // why the library refused the file
    int loopCount = -1;         // 0: for ever; -1: no loop block (a GIF plays once)
    std::vector<QImage> frames; // the whole canvas after each frame, Format_RGB32
    std::vector<int> delays;    // hundredths of a second
};

// giflib's reading of a GIF: each image drawn over the canvas at its place with its colour map,
// its transparent pixels letting the canvas show, then disposed as its control block says.
DecodedAnimation DecodeGif(const QByteArray& bytes);

// WebPAnimDecoder's frames, their durations turned to hundredths.
DecodedAnimation DecodeWebP(const QByteArray& bytes);

// One picture as a player shows it, and for how long (hundredths of a second).
struct ShownPicture {
    QImage picture;
    int hundredths = 0;
    friend bool operator==(const ShownPicture&, const ShownPicture&) = default;
};
void PrintTo(const ShownPicture& shown, std::ostream* out);

// What a viewer sees of `frames`, frame k shown for delays[k]: neighbouring frames of equal pixels
// are one picture shown for both their times. As many delays as frames.
std::vector<ShownPicture> Shown(const std::vector<QImage>& frames, const std::vector<int>& delays);
// The same of a decoded animation.
std::vector<ShownPicture> Shown(const DecodedAnimation& animation);

// 10 log10(255^2 / MSE) over the red, green and blue of every pixel; infinity when equal.
double Psnr(const QImage& a, const QImage& b);

} // namespace transfold::test
