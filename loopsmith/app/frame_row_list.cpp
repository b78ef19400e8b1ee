#include "loopsmith/app/frame_row_list.h"

#include <QFocusEvent>
#include <QSignalBlocker>

namespace loopsmith {

// A list without a focus mark that takes the keyboard focus (by Tab, or when the window comes
// back to the front) would have the view put the mark on its first row, and that row would
// become the current entry. The mark means the current entry here, so none is made up.
void FrameRowList::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    const QSignalBlocker blocker(this);
    QListWidget::focusInEvent(event);
    if (currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

} // namespace loopsmith
