// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip shown over a GIF file: the element's own text, then the file's first image
// scaled to fit 128 pixels, its size, colour count and transparency.
#include <QDateTime>
#include <QHash>
#include <QString>

namespace loopsmith {

class GifHoverTip {
public:
    // The rich-text tooltip for the file `path`: `text` (plain text, shown as it is) first,
    // then the full path, the picture and the facts. A file that cannot be read or split gives
    // `text`, the path and the reason instead; an empty `path` gives `text` alone. What is read
    // of a file is kept while its modification time and size stay the same, so that a hover
    // reads each file once.
    QString tipFor(const QString& path, const QString& text);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        QString html; // what follows the element's text
    };

    QHash<QString, Entry> m_cache;
};

// The rich-text description of one GIF held in `bytes`: the first image scaled to fit 128 x 128
// pixels (a smaller one as it is), then "W × H pixels, N colours" and its transparency. A
// failure gives the reason in place of the picture.
QString DescribeGif(const QByteArray& bytes);

} // namespace loopsmith
