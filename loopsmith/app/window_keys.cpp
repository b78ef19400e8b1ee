// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/window_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

#include "loopsmith/app/translation.h"

namespace loopsmith {

namespace {

// Binds each window command to a shortcut action and keeps the text boxes from using those keys
// themselves. One static table supplies the object name, text, tooltip name and keys, and is
// indexed by the command's number, so its rows must follow the order of the enum. The constructor
// builds the actions from it, and the event filter later compares key presses with the shortcuts
// those actions hold at that moment.
struct CommandKeys {
    const char* name;    // the action's object name
    const char* text;    // in the window's translation context
    const char* keyName; // as a tooltip shows it
    QList<QKeySequence> keys;
};

const CommandKeys& KeysOf(WindowKeys::Command command)
{
    static const CommandKeys table[] = {
        {"actionMake",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Make"),
         "Ctrl+M",
         {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {"actionOpen",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Open"),
         "Ctrl+O",
         {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {"actionHelp", QT_TRANSLATE_NOOP("loopsmith::mainform", "Help"), "F1", {QKeySequence(Qt::Key_F1)}},
        {"actionUndo",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Undo"),
         "Ctrl+Z",
         {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {"actionRedo",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Redo"),
         "Ctrl+Shift+Z",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {"actionRemove",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Remove"),
         "Ctrl+Delete",
         {QKeySequence(Qt::CTRL | Qt::Key_Delete)}},
        {"actionMoveUp",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Up"),
         "Alt+Up",
         {QKeySequence(Qt::ALT | Qt::Key_Up)}},
        {"actionMoveDown",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Down"),
         "Alt+Down",
         {QKeySequence(Qt::ALT | Qt::Key_Down)}},
        {"actionPreview",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Preview"),
         "Ctrl+P",
         {QKeySequence(Qt::CTRL | Qt::Key_P)}},
    };
    // There is no range check: a new command needs its row here and a larger m_actions array in
    // the header.
    return table[static_cast<int>(command)];
}

} // namespace

WindowKeys::WindowKeys(QWidget* window, const QList<QLineEdit*>& boxes, QObject* parent) : QObject(parent)
{
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        const CommandKeys& keys = KeysOf(static_cast<Command>(index));
        // The text is translated once, here, so the translator must be installed before this
        // object is made.
        auto* action = new QAction(WindowText(keys.text), window);
        action->setObjectName(QLatin1String(keys.name));
        action->setShortcuts(keys.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // An action's shortcut works only once the action belongs to a widget; with the window as
        // that widget, it applies wherever the focus is in the window.
        window->addAction(action);
        m_actions[index] = action;
    }
    for (QLineEdit* box : boxes) {
        box->installEventFilter(this);
    }
}

QAction* WindowKeys::action(Command command) const
{
    return m_actions[static_cast<std::size_t>(command)];
}

QString WindowKeys::keyName(Command command)
{
    return QLatin1String(KeysOf(command).keyName);
}

// A text box is asked first whether it takes a key for its own editing (Ctrl+Z, Ctrl+Delete
// and the like); for the window's keys it is told no, so that the window's action runs.
bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event before it looks for a shortcut. Accepting it would make the key ordinary
    // input for the box.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : m_actions) {
            // The whole combination has to match: Ctrl+Shift+Z and Ctrl+Y both find Redo, while
            // plain Z matches nothing and stays typing.
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                // Returning true keeps the event from the box, which could otherwise accept it;
                // left ignored, it lets the shortcut search go on.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace loopsmith
