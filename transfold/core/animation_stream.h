// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A looping animation encoded a picture at a time, as the pictures are drawn.
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRect>

#include "transfold/core/animation_export.h"
#include "transfold/core/gif_frames.h"
#include "transfold/core/picture.h"
#include "transfold/core/result.h"
#include "transfold/core/webp_frames.h"

namespace transfold {

class OptimizedGif;

// The file EncodeAnimation makes of `pictures` pictures, byte for byte, taken one at a time: each
// picture is encoded as it comes (a few side by side, as many as GifWorkerCount()), and only the
// encoded frames are held, with the picture before (a frame holds only what changed since it),
// so that memory does not grow with the pictures' size times their number. A bounce's way back is
// encoded as the pictures come too: picture k - 1 after picture k, when picture k is taken. Equal
// neighbouring frames are one frame in the file, as MergeEqualNeighbours joins them.
class AnimationStream {
public:
    // An animation of `pictures` pictures in `format`, with the timing and quality of `options`.
    AnimationStream(AnimationFormat format, int pictures, AnimationOptions options);
    // Waits for the encoders still running.
    ~AnimationStream();
    AnimationStream(const AnimationStream&) = delete;
    AnimationStream& operator=(const AnimationStream&) = delete;

    // Takes the next picture. NothingToSave for an empty picture or one past the count;
    // BadArgument for a size other than the first picture's or one the format cannot hold (GIF
    // 65535, WebP 16383 on a side), or a quality outside 0 ... 100; Unwritable when an encoder
    // fails. After a failure it takes nothing more and gives that failure again.
    Status add(const Picture& picture);
    // The file's bytes once every picture is added; NothingToSave when fewer were (or none), else
    // a failure as add() gives it.
    Result<QByteArray> finish();

private:
    struct WebPJob {
        std::future<std::optional<WebPFrame>> frame;
        std::size_t position = 0; // in the timeline
    };
    Status check(const Picture& picture) const;
    Status takeGif();
    Status takeWebP();
    Status fail(Status status);

    AnimationFormat m_format;
    int m_pictures = 0;
    AnimationOptions m_options;
    std::vector<AnimationFrame> m_timeline;
    std::size_t m_workers = 1;
    int m_added = 0;
    QImage m_first; // for the size every later picture must have
    QImage m_previous;
    Status m_failed;
    // GIF: the pictures being indexed, in order, and the writer that takes each as it is done
    std::deque<std::future<std::optional<GifIndexedFrame>>> m_indexing;
    std::unique_ptr<OptimizedGif> m_gif;
    // WebP: the frames being encoded, and every frame once encoded
    std::deque<WebPJob> m_encoding;
    std::vector<WebPFrame> m_frames;
    std::vector<bool> m_equalToBefore; // by picture: its pixels are the one before's
};

} // namespace transfold
