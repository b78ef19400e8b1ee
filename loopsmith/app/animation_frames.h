// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of an animation held as its GIF bytes and composited on demand, as a browser paints
// them: each image over the canvas left by the one before, after that one's disposal. A scan
// first reads every image's descriptor and control without decoding a pixel, so that each size
// is checked before anything is decoded; composited frames are kept in a cache of bounded size.
// Not safe to use from two threads at once; one thread at a time may use it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "loopsmith/app/gif_animation.h"
#include "loopsmith/app/gif_stream.h"

namespace loopsmith {

struct ScannedImage {
    std::uint64_t offset = 0; // of its image separator in the bytes
    QRect rect;               // its place on the screen, as declared
    ImageControl control;
    // What went wrong with this image (its size beyond the limit, damaged data); empty when
    // nothing did.
    QString fault;
    // Its size is beyond the limit: it is neither decoded nor shown, and paints nothing; its
    // disposal still applies. A damaged image shows the rows decoded before the damage.
    bool skipped = false;
};

class AnimationFrames {
public:
    // Scans `bytes`, which are shared and kept. fault() is NotGif, NoImage, TooLarge (a screen
    // beyond kMaxDecodedPixels, cut to no frame within the limit) or Damaged (the data breaks before any
    // whole image) when no frame at all can be shown; images after damage are left out, the frames before it
    // still play.
    // `names` names the frames in messages, one for each image in order ("frame 3 (a.gif)",
    // say); frames beyond them are "frame N", counted from 1.
    explicit AnimationFrames(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                             std::vector<QString> names = {});

    AnimationFault fault() const { return m_fault; }
    // The fault of the whole animation, or what went wrong with some of its frames (one line
    // each, naming the frame from 1 and the limit); empty when all is well.
    const QString& message() const { return m_message; }
    QSize canvasSize() const { return m_canvas.size(); }
    // The screen was beyond the limit, and the canvas is cut to the frames within it.
    bool cropped() const { return m_cropped; }
    const std::vector<ScannedImage>& images() const { return m_images; }
    int count() const { return static_cast<int>(m_images.size()); }

    // The canvas once frame `index` (from 0) is painted: shared with the cache, never changed
    // afterwards. A null image for a frame that cannot be shown, or for no frames at all. A
    // fault met while decoding is added to that frame and to message().
    QImage frame(int index);

    // The most bytes of composited frames the cache holds (at least one frame is always kept).
    void setCacheBytes(std::size_t bytes) { m_cacheBudget = bytes; }

private:
    void scan();
    bool readImages(GifStream& stream, QStringList& faults);
    void makeCanvas(QSize size, QStringList& faults);
    QString label(int index) const;
    bool fitCanvas(QSize& size, QStringList& faults);
    // Moves the working canvas on to frame `index`: from the canvas it holds, from a cached frame
    // before `index`, or from the start.
    void composeUpTo(int index);
    void startFrom(int index);
    void paint(int index);
    void dispose(int index);
    void remember(int index, const QImage& image);
    void touch(int index);
    void noteFault(int index, const QString& text);

    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    std::vector<QString> m_names;
    std::size_t m_headBytes = 0; // signature, screen and global table
    AnimationFault m_fault = AnimationFault::None;
    bool m_cropped = false;
    QString m_message;
    std::vector<ScannedImage> m_images;

    QImage m_canvas; // the canvas after frame m_canvasFrame is painted
    QImage m_before; // the canvas before it, kept when its disposal puts that back
    int m_canvasFrame = -1;

    struct Cached {
        QImage image;
        std::list<int>::iterator use;
    };
    std::unordered_map<int, Cached> m_cache;
    std::list<int> m_uses; // most recent first
    std::size_t m_cachedBytes = 0;
    std::size_t m_cacheBudget = std::size_t(128) << 20;
};

} // namespace loopsmith
