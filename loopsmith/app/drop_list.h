// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `List2`: the display paths; takes local files dropped from a file manager.
#include "loopsmith/app/frame_row_list.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace loopsmith {

class DropList : public FrameRowList {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);

    // The file a drop gives: its first URL when that names a local file; empty when the drop
    // carries no URL or its first one is not a local file (later URLs are never looked at).
    static QString firstLocalFile(const QList<QUrl>& urls);
    static QString firstLocalFile(const QMimeData* data);

signals:
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Accepts a drop whose first URL is a local file, as a copy; false (and ignored) for anything else.
    static bool acceptAsCopy(QDropEvent* event);

    bool m_ignoredPress = false;
};

} // namespace loopsmith
