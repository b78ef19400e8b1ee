// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One signal for a view that follows what Make would read: every change of the rows or texts of
// the lists and of the option elements watched, gathered into one `changed` per pass of the
// event loop, so that an operation moving several lists is seen once, after all of them are in
// step again.
#include <QObject>
#include <QTimer>

#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QListWidget;

namespace loopsmith {

class ChangeWatch : public QObject {
    Q_OBJECT
public:
    // Watches nothing until told; owned by `parent`.
    explicit ChangeWatch(QObject* parent);

    // Rows added, removed, moved or reset, and row texts changed, in each list.
    void watchLists(std::initializer_list<QListWidget*> lists);
    // A check box or option button toggled, a text box's text changed.
    void watchInputs(std::initializer_list<QAbstractButton*> buttons,
                     std::initializer_list<QLineEdit*> boxes);

signals:
    // Something watched changed since the last `changed`.
    void changed();

private:
    QTimer* m_gather;
};

} // namespace loopsmith
