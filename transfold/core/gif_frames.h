// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIF frames as bmp2png and Transfold's animation export both make them: a picture's colours kept
// exactly when it has at most 256, else chosen and dithered by libimagequant; the indices encoded
// by giflib as a single-image file or as one looping animation.
#include <array>
#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QImage>

namespace transfold {

// The longest side, in pixels, of a GIF image (its sizes are 16-bit).
inline constexpr int kGifMaxSide = 65535;

// One picture's colour indices, one byte a pixel row by row, with its colour table.
struct GifIndexedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::array<std::uint8_t, 3>> table; // red, green, blue; at most 256 entries
    bool exact = false;                             // every pixel kept its colour
};

// The picture as an 8-bit indexed image whose palette holds exactly its colours (alpha included),
// in the order they first appear; nothing when it has more than 256 colours.
std::optional<QImage> ExactPalette(const QImage& image);

// The picture's colours for a GIF, alpha dropped: its own colours when it has at most 256, else
// 256 chosen by libimagequant at its default speed with full Floyd-Steinberg dithering. Runs in
// the calling thread; nothing when libimagequant fails.
std::optional<GifIndexedFrame> IndexForGif(const QImage& image);

// How many pictures are indexed at once: the OpenMP thread count of the calling thread (which
// follows OMP_NUM_THREADS, else the processors this process may use), at least 1.
int GifWorkerCount();

// IndexForGif in a thread of its own whose OpenMP regions run on that thread alone, so that the
// quantizer never leaves a team of threads spinning; several run side by side.
std::future<std::optional<GifIndexedFrame>> IndexForGifAsync(QImage image);

// A GIF89a file of one image with a global colour table (the table padded to a power of two,
// at least 2 entries); empty when giflib fails or a side exceeds 65535.
QByteArray EncodeGifImage(const GifIndexedFrame& frame);

// A GIF89a animation that loops for ever (NETSCAPE2.0 loop count 0): frame k shown for
// delays[k] hundredths of a second (clamped to 0 ... 65535), every frame full-sized and opaque,
// the first frame's colours as the global table and each later frame's as its own local table.
// Every frame must have the first one's size and `delays` as many entries as `frames`; empty
// otherwise, for no frames, or when giflib fails.
QByteArray EncodeGifAnimation(std::span<const GifIndexedFrame> frames, std::span<const int> delays);

} // namespace transfold
