#include "delay_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace loopsmith {

DelayList::DelayList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<int> DelayList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DelayList::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnRow = indexAt(event->position().toPoint()).isValid();
    QListWidget::mousePressEvent(event);
}

void DelayList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (m_pressedOnRow && event->button() == Qt::LeftButton) {
        m_pressedOnRow = false;
        emit rowClicked();
    }
}

void DelayList::keyPressEvent(QKeyEvent* event)
{
    const int currentBefore = currentRow();
    const QList<int> selectedBefore = selectedRows();
    QListWidget::keyPressEvent(event);
    if (currentRow() != currentBefore || selectedRows() != selectedBefore)
        emit rowClicked();
}

} // namespace loopsmith
