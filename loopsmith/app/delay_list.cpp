// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/delay_list.h"

#include <algorithm>
#include <optional>

#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>

#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_selection.h"

namespace loopsmith {

DelayList::DelayList(QWidget* parent) : FrameRowList(FrameModel::DelayRole, parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void DelayList::setSelectionModel(QItemSelectionModel* selectionModel)
{
    FrameRowList::setSelectionModel(selectionModel);
    connect(selectionModel, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_extending) {
            m_anchor = current;
        }
    });
}

QList<int> DelayList::selectedRows() const
{
    return frames() != nullptr ? frames()->selectedRows() : QList<int>();
}

// The view would extend from the place of its own last press, which no longer names the focus
// mark once the program has moved it or rows have been inserted above it.
void DelayList::extendTo(int row)
{
    const int from = m_anchor.isValid() ? m_anchor.row() : row;
    const QItemSelection range(model()->index(std::min(from, row), 0),
                               model()->index(std::max(from, row), 0));
    // the selection first, so that whoever follows the focus mark sees the range
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Only the left button selects; a press below the rows, or with another button, changes
// nothing, so the three lists stay in step.
void DelayList::mousePressEvent(QMouseEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedOnRow = index.isValid() && event->button() == Qt::LeftButton;
    m_ignoredPress = !m_pressedOnRow;
    if (m_ignoredPress) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (keys == Qt::ShiftModifier) {
        m_extending = true;
        extendTo(index.row());
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    FrameRowList::mousePressEvent(event);
}

void DelayList::mouseMoveEvent(QMouseEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    if (event->buttons() != Qt::NoButton && (m_extending || m_ignoredPress)) {
        event->accept();
        return;
    }
    FrameRowList::mouseMoveEvent(event);
}

void DelayList::mouseReleaseEvent(QMouseEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    if (m_extending || m_ignoredPress) {
        m_extending = false;
        m_ignoredPress = false;
        event->accept();
    } else {
        FrameRowList::mouseReleaseEvent(event);
    }
    if (m_pressedOnRow && event->button() == Qt::LeftButton) {
        m_pressedOnRow = false;
        reportChoice();
    }
}

void DelayList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    m_ignoredPress = !indexAt(event->position().toPoint()).isValid() || event->button() != Qt::LeftButton;
    if (m_ignoredPress) {
        event->accept();
        return;
    }
    FrameRowList::mouseDoubleClickEvent(event);
}

std::optional<QAbstractItemView::CursorAction> DelayList::shiftMove(const QKeyEvent* event)
{
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != Qt::ShiftModifier) {
        return std::nullopt;
    }
    switch (event->key()) {
    case Qt::Key_Up: return MoveUp;
    case Qt::Key_Down: return MoveDown;
    case Qt::Key_Home: return MoveHome;
    case Qt::Key_End: return MoveEnd;
    case Qt::Key_PageUp: return MovePageUp;
    case Qt::Key_PageDown: return MovePageDown;
    default: return std::nullopt;
    }
}

void DelayList::keyPressEvent(QKeyEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    if (const auto move = shiftMove(event); move && m_anchor.isValid()) {
        const QModelIndex target = moveCursor(*move, event->modifiers());
        if (target.isValid() && target.row() != currentRow()) {
            m_extending = true;
            extendTo(target.row());
            m_extending = false;
            scrollTo(target);
            reportChoice();
        }
        event->accept();
        return;
    }
    const int currentBefore = currentRow();
    const QList<int> selectedBefore = selectedRows();
    FrameRowList::keyPressEvent(event);
    if (currentRow() != currentBefore || selectedRows() != selectedBefore) {
        reportChoice();
    }
}

} // namespace loopsmith
