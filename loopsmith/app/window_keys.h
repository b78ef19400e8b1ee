// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's keys: one action per command, each with its key, that work wherever the
// keyboard is in the window. A text box's own meaning of such a key (Ctrl+Z undoing its
// typing, say) gives way to the window's.
#include <array>

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
class QWidget;

namespace loopsmith {

class WindowKeys : public QObject {
    Q_OBJECT
public:
    enum class Command {
        Make,
        Open,
        Help,
        Undo,
        Redo,
        Remove,
        MoveUp,
        MoveDown,
        Preview
    };

    // Adds the actions to `window`, which owns them, and keeps `boxes` (owned by the window)
    // from taking their keys.
    WindowKeys(QWidget* window, const QList<QLineEdit*>& boxes, QObject* parent);

    // The action of `command`; never null.
    QAction* action(Command command) const;
    // The key of `command` as a tooltip names it, in full: "Ctrl+Delete", "F1".
    static QString keyName(Command command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QAction*, 9> m_actions{};
};

} // namespace loopsmith
