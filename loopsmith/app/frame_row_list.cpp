// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_row_list.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QScrollBar>

#include "loopsmith/app/frame_row_delegate.h"
#include "loopsmith/app/frame_selection.h"

namespace loopsmith {

// The view itself repaints only the rows that it reckons a change touched, from their places
// at that moment, and moves what it had painted when it scrolls; one handler of the window
// changes the rows, the selection, the focus mark and the scrolling of three views in turn. So
// that the highlight shown never hangs on that reckoning, every such change repaints all that
// the view shows: a few hundred pixels.
FrameRowList::FrameRowList(int textRole, QWidget* parent) : QListView(parent)
{
    setItemDelegate(new FrameRowDelegate(textRole, this));
    QWidget* shown = viewport();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, shown, [shown] { shown->update(); });
}

void FrameRowList::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QListView::setSelectionModel(selectionModel);
    // tied to the viewport, so that nothing is repainted once the view is being taken down
    QWidget* shown = viewport();
    const auto repaint = [shown] { shown->update(); };
    connect(selectionModel, &QItemSelectionModel::selectionChanged, shown, repaint);
    connect(selectionModel, &QItemSelectionModel::currentChanged, shown, repaint);
    QAbstractItemModel* rows = selectionModel->model();
    connect(rows, &QAbstractItemModel::dataChanged, shown, repaint);
    connect(rows, &QAbstractItemModel::rowsInserted, shown, repaint);
    connect(rows, &QAbstractItemModel::rowsRemoved, shown, repaint);
    connect(rows, &QAbstractItemModel::rowsMoved, shown, repaint);
    connect(rows, &QAbstractItemModel::modelReset, shown, repaint);
}

FrameSelection* FrameRowList::frames() const
{
    return qobject_cast<FrameSelection*>(selectionModel());
}

void FrameRowList::reportChoice()
{
    if (frames() != nullptr) {
        frames()->report();
    }
}

int FrameRowList::count() const
{
    return model() != nullptr ? model()->rowCount() : 0;
}

int FrameRowList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// A view without a focus mark that takes the keyboard focus (by Tab, or when the window comes
// back to the front) would have the view put the mark on its first row, and that row would
// become the current entry. The mark means the current entry here, so none is made up.
void FrameRowList::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid() || frames() == nullptr) {
        QListView::focusInEvent(event);
        return;
    }
    const FrameSelection::Gesture quiet(frames());
    QListView::focusInEvent(event);
    if (currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

} // namespace loopsmith
