// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/delay_box_keys.h"

#include <QCoreApplication>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include "loopsmith/app/delay_list.h"

namespace loopsmith {

namespace {

// A key that moves through the rows, alone or with Shift.
bool MovesThroughRows(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier) {
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

} // namespace

DelayBoxKeys::DelayBoxKeys(QLineEdit* Text2, DelayList* ListTime, QObject* parent)
    : QObject(parent),
      m_text2(Text2),
      m_listTime(ListTime)
{
    m_text2->installEventFilter(this);
}

// The box would take Home, End and Ctrl+A for its own cursor and selection (and tell the
// window's shortcuts so first): here they are the frames'. The move goes to ListTime as its
// own key, so that it selects and reports exactly as a key pressed there does.
bool DelayBoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_text2 ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool selectAll = key->matches(QKeySequence::SelectAll);
    if (!selectAll && !MovesThroughRows(key)) {
        return QObject::eventFilter(watched, event);
    }
    // with no frames the keys are the box's own again
    if (m_listTime->model() == nullptr || m_listTime->model()->rowCount() == 0) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // no shortcut of the window takes these keys from the box
        return true;
    }
    if (selectAll) {
        QItemSelectionModel* frames = m_listTime->selectionModel();
        const QAbstractItemModel* rows = m_listTime->model();
        frames->select(QItemSelection(rows->index(0, 0), rows->index(rows->rowCount() - 1, 0)),
                       QItemSelectionModel::Select);
        m_text2->selectAll();
        return true;
    }
    QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(m_listTime, &moved);
    m_text2->setFocus(Qt::OtherFocusReason);
    m_text2->selectAll();
    return true;
}

} // namespace loopsmith
