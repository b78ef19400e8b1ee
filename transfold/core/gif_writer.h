// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One GIF89a file made in memory by giflib an image at a time, so that only its encoded bytes are
// held, never the pictures of the images already added.
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>

#include "transfold/core/gif_frames.h"

struct GifFileType;

namespace transfold {

// The first image added gives the logical screen (its size) and the global colour table (its
// table padded with black to a power of two entries, at least 2); every later image is full-sized
// and carries its own local table the same way. Every image is opaque; one added with a delay is
// preceded by a control block showing it that many hundredths of a second (clamped to 0 ... 65535),
// nothing disposed. Once a step fails the writer takes nothing more and finish() is empty.
class GifWriter {
public:
    // `loopForEver` puts the NETSCAPE2.0 block with loop count 0 (play for ever) after the screen.
    explicit GifWriter(bool loopForEver);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Encodes `frame` as the next image. False when it does not fit a GIF (a side of 1 ... 65535,
    // 1 ... 256 colours, a pixel for each of width x height), has a size other than the first
    // image's, or giflib fails.
    bool add(const GifIndexedFrame& frame, std::optional<int> delay);
    // Ends the file; its bytes, or empty when no image was added or any step failed.
    QByteArray finish();

private:
    bool open(const GifIndexedFrame& first);
    bool putDelay(int delay);

    QByteArray m_bytes;
    GifFileType* m_gif = nullptr;
    bool m_loop = false;
    bool m_failed = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_images; // each image's bytes: where they start, how many
};

} // namespace transfold
