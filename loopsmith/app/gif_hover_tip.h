// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip shown over a GIF file: the element's own text, then the file's first image
// scaled to fit 128 pixels, its size, colour count and transparency. Only the file's head and
// first image are read, off the window's thread, and a first image beyond 4096 x 4096 pixels is
// described but not decoded.
#include <memory>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace loopsmith {

struct HoverMailbox;

class GifHoverTip : public QObject {
    Q_OBJECT
public:
    explicit GifHoverTip(QObject* parent = nullptr);
    ~GifHoverTip() override;

    // The rich-text tooltip for the file `path`: `text` (plain text, shown as it is) first,
    // then the full path, the picture and the facts. A file that cannot be read or split gives
    // `text`, the path and the reason instead; an empty `path` gives `text` alone. The file is
    // read on a thread of the tip's own; when that takes longer than a moment the tip says it is
    // being read, and once it is read tipReady tells (and a tooltip still showing that tip is
    // replaced). What is read of a file is kept while its modification time and size stay the
    // same, so that a hover reads each file once.
    QString tipFor(const QString& path, const QString& text);

signals:
    // The file `path` has been read since tipFor said it was being read.
    void tipReady(const QString& path);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        QString html; // what follows the element's text
    };
    struct Pending;

    // Starts reading `path` on the tip's thread; the result comes to `finished`.
    std::shared_ptr<Pending> startReading(const QString& path);
    // The description the reading thread left in `pending`, now kept for `path` (unless the
    // file could not be opened) and no longer pending.
    QString take(const QString& path, const std::shared_ptr<Pending>& pending);
    // A reading thread is done: a hover still waiting for it is answered.
    void finished(const QString& path, const std::shared_ptr<Pending>& pending);

    // One file is read at a time, so that hovers in quick succession never hold more than one
    // picture's pixels between them.
    QThreadPool m_reader;
    QHash<QString, Entry> m_cache;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    std::shared_ptr<HoverMailbox> m_mailbox; // where reading threads hand their results back
};

} // namespace loopsmith
