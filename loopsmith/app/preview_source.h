// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview's frames, made on a thread of their own: the frame list assembled as Make would
// write it, then each frame composited when the preview asks for it, from a cache of bounded
// size. The window's thread only asks and receives, so that it never waits for the files or the
// decoding.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "loopsmith/core/make.h"

class QThread;

namespace loopsmith {

class AnimationFrames;

class PreviewSource : public QObject {
    Q_OBJECT
public:
    // Starts the thread the frames are made on; it ends with this object.
    explicit PreviewSource(QObject* parent = nullptr);
    ~PreviewSource() override;

    // Assembles the frames of `entries` that can be read with `options` and scans the result;
    // a frame whose file is missing, a folder, no regular file (never waited on), no GIF or
    // cannot be split is left out and named, by its row, in what `loaded` says. A later
    // load makes every earlier one, and every frame asked of it, moot.
    void load(const std::vector<FrameEntry>& entries, const MakeOptions& options);
    // Asks for frame `index` of the last load, which `composed` brings; the frame after it is
    // made too, ready for the next request. A request that a later one overtakes is dropped.
    void request(int index);
    // Drops the frames, the cache and the assembled animation, and gives the memory back to the
    // system; the next load starts afresh.
    void release();

signals:
    // A load is done: the delays of its frames as the file declares them (empty when there is
    // none), which of them can be shown, the size of their canvas and what the window should say
    // (the failure, or warnings and frames that cannot be shown, a line each).
    void loaded(const QList<int>& delays, const QList<bool>& showable, QSize canvas, const QString& message);
    // Frame `index` of the last load (a null image when it cannot be shown); `message` is what
    // the window should say now, which decoding may have added to.
    void composed(int index, const QImage& image, const QString& message);

private:
    // What the source's thread holds; touched on that thread only.
    struct Work;

    QThread* m_thread;
    std::shared_ptr<Work> m_work;
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation;
    std::shared_ptr<std::atomic<int>> m_wanted;
};

} // namespace loopsmith
