// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip shown over a GIF file: the element's own text, then the file's first image
// scaled to fit 128 pixels, its size, colour count and transparency. Only the file's head and
// first image are read, off the window's thread, and a first image beyond 4096 x 4096 pixels is
// described but not decoded.
#include <memory>

#include <QByteArray>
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

    // The rich-text tooltip for the file `path`, the file system's own bytes of its name (which
    // need not be UTF-8): `text` (plain text, shown as it is) first, then the full path as text, the picture
    // and the facts. A file that cannot be read or split gives `text`, the path and the reason instead; an
    // empty `path` gives `text` alone. The file is read on a thread of the tip's own; when that takes longer
    // than a moment the tip says it is being read, and once it is read tipReady tells (and a tooltip still
    // showing that tip is replaced). What is read of a file is kept while its modification time and size stay
    // the same, so that a hover reads each file once.
    QString tipFor(const QByteArray& path, const QString& text);

signals:
    // The file `path` has been read since tipFor said it was being read.
    void tipReady(const QByteArray& path);

private:
    // What tells one version of a file from another: its modification time in milliseconds (as
    // the desktop keeps file times) and its size; both -1 for a file that cannot be looked at.
    struct Stamp {
        qint64 modifiedMs = -1;
        qint64 size = -1;

        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QByteArray& path);

    struct Entry {
        Stamp stamp;
        QString html; // what follows the element's text
    };
    struct Pending;

    // Starts reading `path` on the tip's thread; the result comes to `finished`.
    std::shared_ptr<Pending> startReading(const QByteArray& path);
    // The description the reading thread left in `pending`, now kept for `path` (unless the
    // file could not be opened) and no longer pending.
    QString take(const QByteArray& path, const std::shared_ptr<Pending>& pending);
    // A reading thread is done: a hover still waiting for it is answered.
    void finished(const QByteArray& path, const std::shared_ptr<Pending>& pending);

    // One file is read at a time, so that hovers in quick succession never hold more than one
    // picture's pixels between them.
    QThreadPool m_reader;
    QHash<QByteArray, Entry> m_cache;
    QHash<QByteArray, std::shared_ptr<Pending>> m_pending;
    std::shared_ptr<HoverMailbox> m_mailbox; // where reading threads hand their results back
};

} // namespace loopsmith
