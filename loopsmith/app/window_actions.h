// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands: one named action each, used alike by the toolbar, the menus and the
// keys, which work wherever the keyboard is in the window. A text box's own meaning of such a
// key (Ctrl+Z undoing its typing, say) gives way to the window's. Undo and Redo are the undo
// stack's own actions, enabled only while there is a step to undo or redo.
#include <array>

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
class QToolBar;
class QUndoStack;
class QWidget;

namespace loopsmith {

class WindowActions : public QObject {
    Q_OBJECT
public:
    enum class Command {
        Make,
        Open,
        View,
        ListClear,
        Help,
        End,
        Undo,
        Redo,
        Remove,
        MoveUp,
        MoveDown,
        Preview,
        SaveFrameList,
        OpenFrameList
    };

    // Adds the actions to `window`, which owns them; Undo and Redo act on `steps`. Keeps
    // `boxes` (owned by the window) from taking the actions' keys.
    WindowActions(QWidget* window, QUndoStack* steps, const QList<QLineEdit*>& boxes, QObject* parent);

    // The action of `which`; never null.
    QAction* action(Command which) const;
    // The key of `which` as a tooltip names it, in full ("Ctrl+Delete", "F1"); empty for none.
    static QString keyName(Command which);
    // Fills `toolbar` with its buttons and separators, in their order, each button showing its
    // command's icon above its caption.
    void fillToolbar(QToolBar* toolbar) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QAction*, 14> m_actions{};
};

} // namespace loopsmith
