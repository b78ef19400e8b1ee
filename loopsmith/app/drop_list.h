// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `List2`: the display paths, single selection; takes local files dropped from a file manager,
// and a row dragged within it to another place. Both are only reported: the frame list moves
// the rows. A click on a row, or a key that moved the current row, is reported to the frames'
// selection once the selection is where it put it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include "loopsmith/app/frame_row_list.h"

namespace loopsmith {

class DropList : public FrameRowList {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);

    // Every URL of `urls` that names a local file, as a path of the file system's own bytes
    // (a name that is not UTF-8 keeps its bytes), in order; the others (another host's file, a
    // web address) are skipped. "file://localhost/..." names a local file.
    static QList<QByteArray> localFiles(const QList<QUrl>& urls);

signals:
    // A drop of local files or folders: their paths in the drop's order, never empty.
    void filesDropped(const QList<QByteArray>& paths);
    // Row `from` was dragged to stand before the row that stands at `before` (the row count:
    // after the last).
    void rowDragged(int from, int before);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Drags the current row; the view's own drag would take the row out of this list alone
    // once the drop is done.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    static QList<QByteArray> localFiles(const QMimeData* data);
    // Accepts a drop that holds a local file, as a copy; false (and ignored) for anything else.
    static bool acceptAsCopy(QDropEvent* event);
    // The row that a drag started in this list carries; -1 for any other drop.
    int draggedRow(const QMimeData* data) const;
    // The row before which a drop at `place` puts the dragged row.
    int rowBefore(QPoint place) const;

    bool m_ignoredPress = false;
    bool m_pressedOnRow = false; // a left press on a row, reported as a click on release
};

} // namespace loopsmith
