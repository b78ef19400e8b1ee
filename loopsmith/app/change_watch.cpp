// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/change_watch.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

namespace loopsmith {

// Turns a burst of model and widget signals into a single changed: each watched signal starts the
// same zero-interval, single-shot timer, and its timeout is what emits changed.
ChangeWatch::ChangeWatch(QObject* parent) : QObject(parent), m_gather(new QTimer(this))
{
    m_gather->setSingleShot(true);
    m_gather->setInterval(0);
    connect(m_gather, &QTimer::timeout, this, &ChangeWatch::changed);
}

void ChangeWatch::watchLists(std::initializer_list<QListWidget*> lists)
{
    // Starting a timer that is already pending only restarts it, so three lists losing a row in
    // one operation lead to one timeout, once control is back in the event loop.
    const auto later = [this] { m_gather->start(); };
    for (QListWidget* list : lists) {
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::rowsMoved, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
    }
}

void ChangeWatch::watchInputs(std::initializer_list<QAbstractButton*> buttons,
                              std::initializer_list<QLineEdit*> boxes)
{
    // Uses the same timer as the lists, so a row and an option changed together still give one
    // signal.
    const auto later = [this] { m_gather->start(); };
    for (QAbstractButton* button : buttons) {
        connect(button, &QAbstractButton::toggled, this, later);
    }
    for (QLineEdit* box : boxes) {
        connect(box, &QLineEdit::textChanged, this, later);
    }
}

} // namespace loopsmith
