// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_selection.h"

#include <algorithm>

#include <QItemSelection>

namespace loopsmith {

// Turns moves of the current index into rowChosen while no hold is in force. Each Gesture raises
// the hold count for its lifetime, so holds may nest, and moves made meanwhile are dropped, not
// queued. After a gesture, report() must be called for the row to be announced; choose() and
// restore() hold without reporting.
FrameSelection::FrameSelection(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent)
{
    connect(this, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_held == 0) {
            emit rowChosen(current.isValid() ? current.row() : -1);
        }
    });
}

int FrameSelection::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

QList<int> FrameSelection::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectedIndexes()) {
        rows << index.row();
    }
    // Qt returns the indexes in the order of the selection's ranges, not by row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FrameSelection::choose(int row)
{
    const Gesture held(this);
    if (row < 0) {
        setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void FrameSelection::restore(int current, const QList<int>& selected)
{
    const Gesture held(this);
    const int rows = model()->rowCount();
    // A row that is no longer there leaves no current row; NoUpdate keeps this call from touching
    // the selection, which is set below.
    setCurrentIndex(current >= 0 && current < rows ? model()->index(current, 0) : QModelIndex(),
                    QItemSelectionModel::NoUpdate);
    QItemSelection chosen;
    for (const int row : selected) {
        if (row < rows) {
            const QModelIndex index = model()->index(row, 0);
            chosen.select(index, index);
        }
    }
    // One call replaces the old selection as a whole, and an empty list clears it.
    select(chosen, QItemSelectionModel::ClearAndSelect);
}

void FrameSelection::report()
{
    emit rowChosen(currentRow());
}

FrameSelection::Gesture::Gesture(FrameSelection* selection) : m_selection(selection)
{
    if (m_selection != nullptr) {
        ++m_selection->m_held;
    }
}

FrameSelection::Gesture::~Gesture()
{
    if (m_selection != nullptr) {
        --m_selection->m_held;
    }
}

} // namespace loopsmith
