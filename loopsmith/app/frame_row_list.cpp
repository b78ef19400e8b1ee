// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_row_list.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>

namespace loopsmith {

// The view itself repaints only the rows that it reckons a change touched, from their places
// at that moment, and moves what it had painted when it scrolls; one handler of the window
// changes the rows, the selection, the focus mark and the scrolling of three lists in turn. So
// that the highlight shown never hangs on that reckoning, every such change repaints all that
// the list shows: a few hundred pixels.
FrameRowList::FrameRowList(QWidget* parent) : QListWidget(parent)
{
    // tied to the viewport, so that nothing is repainted once the list is being taken down
    QWidget* shown = viewport();
    const auto repaint = [shown] { shown->update(); };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, shown, repaint);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, shown, repaint);
    connect(model(), &QAbstractItemModel::dataChanged, shown, repaint);
    connect(model(), &QAbstractItemModel::rowsInserted, shown, repaint);
    connect(model(), &QAbstractItemModel::rowsRemoved, shown, repaint);
    connect(model(), &QAbstractItemModel::modelReset, shown, repaint);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, shown, repaint);
}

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
