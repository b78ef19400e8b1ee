#pragma once
// `List2`: the display paths; takes local files dropped from a file manager.
#include "loopsmith/app/frame_row_list.h"

#include <QStringList>

namespace loopsmith {

class DropList : public FrameRowList {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);

    // The local files a drop carries, in the drop's order.
    static QStringList localFiles(const QMimeData* data);

signals:
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Accepts a drop of local files as a copy; false (and ignored) for anything else.
    static bool acceptAsCopy(QDropEvent* event);

    bool m_ignoredPress = false;
};

} // namespace loopsmith
