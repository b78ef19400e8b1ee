// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A looping GIF animation whose every image stores only what changed since the canvas before it,
// made a picture at a time: each picture's images are encoded side by side as the pictures come,
// and only encoded images are held.
#include <cstddef>
#include <deque>
#include <future>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "transfold/core/animation_export.h"
#include "transfold/core/gif_frame_optimizer.h"
#include "transfold/core/gif_frames.h"

namespace transfold {

// The animation plays `timeline` (as AnimationTimeline makes it for `pictures` pictures, a
// bounce's way back included), every frame showing exactly the colours of its picture's indexed
// frame. The first picture's colours are the global table; a bounce's last picture is disposed
// back to the picture before when that makes the first frame of the way back smaller. Neighbouring
// frames of equal colours are one frame, as MergeEqualNeighbours joins them. `widest`
// searches more LZW encodings; `workers` images are encoded at once (at least 1).
class OptimizedGif {
public:
    OptimizedGif(std::vector<AnimationFrame> timeline, int pictures, bool widest, std::size_t workers);
    ~OptimizedGif();
    OptimizedGif(const OptimizedGif&) = delete;
    OptimizedGif& operator=(const OptimizedGif&) = delete;

    // Takes the next picture's indexed frame. False when it has a size other than the first one's
    // or past 65535, more than 256 colours, when all pictures were given, or an image could not be
    // encoded; afterwards it takes nothing more.
    bool add(const GifIndexedFrame& frame);
    // The file's bytes once every picture was added; empty when fewer were, a step failed, or on a
    // second call.
    QByteArray finish();

private:
    struct Job {
        std::future<std::optional<GifStoredImage>> image;
        std::future<std::optional<GifStoredImage>> restored; // over the canvas the image before restores
        std::size_t position = 0;
    };
    bool launch(QImage before, QImage now, std::size_t position, QImage restoredBefore = QImage());
    bool take();

    std::vector<AnimationFrame> m_timeline;
    int m_pictures = 0;
    bool m_widest = false;
    std::size_t m_workers = 1;
    int m_added = 0;
    bool m_failed = false;
    GifPalette m_global;
    QImage m_previous;
    std::deque<Job> m_jobs;
    std::vector<std::optional<GifStoredImage>> m_images; // by position in the timeline
    std::vector<int> m_disposal;                         // by position: 1 keep, 3 restore the one before
    std::vector<bool> m_equalToBefore;                   // by picture: its colours are the one before's
};

} // namespace transfold
