// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/window_actions.h"

#include <optional>

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolBar>
#include <QUndoStack>
#include <QWidget>

#include "loopsmith/app/toolbar_button.h"
#include "loopsmith/app/translation.h"

namespace loopsmith {

namespace {

using Command = WindowActions::Command;

// All that sets one command apart from the others, as plain data. The texts are kept untranslated
// here and go through WindowText only when the constructor builds the actions.
struct CommandRow {
    Command command;
    const char* name; // the action's object name
    const char* text; // in the window's translation context
    const char* icon; // the toolbar icon in the resources; null: not on the toolbar
    // the standard key, when one means this command; QKeySequence::UnknownKey: none
    QKeySequence::StandardKey standard;
    QList<QKeySequence> keys; // the keys besides (or in place of) the standard one
    const char* keyName;      // the key as a tooltip names it; null: no key
    const char* tip;          // what the command does, in the window's translation context
};

const std::array<CommandRow, 14>& Commands()
{
    // The rows must stand in the order of the Command enum, since keyName() uses a command's value
    // as the index: Remove has the value 8, and row 8, counted from 0, is its row. A new command
    // needs its enum value, a row at the same place and a larger size both here and in m_actions;
    // a row left out would be filled with null texts. QT_TRANSLATE_NOOP only marks a literal for
    // the translation tools and leaves it as it is.
    static const std::array<CommandRow, 14> table = {{
        {Command::Make,
         "actionMake",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Make"),
         "make",
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::CTRL | Qt::Key_M)},
         "Ctrl+M",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Join the frames into one looping animated GIF")},
        {Command::Open,
         "actionOpen",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Open"),
         "open",
         QKeySequence::Open,
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         "Ctrl+O",
         QT_TRANSLATE_NOOP("loopsmith::mainform",
                           "Add GIF files chosen in a file dialog, each with the delay 100")},
        {Command::View,
         "actionView",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "View"),
         "view",
         QKeySequence::UnknownKey,
         {},
         nullptr,
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Show the frames' files on a page in the browser")},
        {Command::ListClear,
         "actionListClear",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "List Clear"),
         "clear",
         QKeySequence::UnknownKey,
         {},
         nullptr,
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Remove every frame from the list")},
        {Command::Help,
         "actionHelp",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Help"),
         "help",
         QKeySequence::HelpContents,
         {QKeySequence(Qt::Key_F1)},
         "F1",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Open the help page")},
        {Command::End,
         "actionEnd",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "END"),
         "end",
         QKeySequence::UnknownKey,
         {},
         nullptr,
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Close the window")},
        {Command::Undo,
         "actionUndo",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Undo"),
         nullptr,
         QKeySequence::Undo,
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         "Ctrl+Z",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Undo the last change of the frame list")},
        {Command::Redo,
         "actionRedo",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Redo"),
         nullptr,
         QKeySequence::Redo,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         "Ctrl+Shift+Z",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Make the change undone last again")},
        {Command::Remove,
         "actionRemove",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Remove"),
         nullptr,
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::CTRL | Qt::Key_Delete)},
         "Ctrl+Delete",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Remove the frame from the list")},
        {Command::MoveUp,
         "actionMoveUp",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Up"),
         nullptr,
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::ALT | Qt::Key_Up)},
         "Alt+Up",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move the frame one place up")},
        {Command::MoveDown,
         "actionMoveDown",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Down"),
         nullptr,
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::ALT | Qt::Key_Down)},
         "Alt+Down",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Move the frame one place down")},
        {Command::Preview,
         "actionPreview",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Preview"),
         nullptr,
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::CTRL | Qt::Key_P)},
         "Ctrl+P",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "Play the animation in a preview window")},
        {Command::SaveFrameList,
         "actionSaveFrameList",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを保存…"),
         nullptr,
         QKeySequence::Save,
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         "Ctrl+S",
         QT_TRANSLATE_NOOP("loopsmith::mainform",
                           "フレームと遅延、透過色の選び方をフレームリスト（.lsl）に保存します")},
        {Command::OpenFrameList,
         "actionOpenFrameList",
         QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを開く…"),
         nullptr,
         QKeySequence::UnknownKey,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
         "Ctrl+Shift+O",
         QT_TRANSLATE_NOOP("loopsmith::mainform",
                           "フレームリスト（.lsl）のフレームと透過色の選び方に置き換えます")},
    }};
    return table;
}

// The toolbar's order: its buttons by command, a separator where none is given.
const std::optional<Command> kToolbar[] = {Command::Make,      Command::Open, std::nullopt,
                                           Command::View,      std::nullopt,  std::nullopt,
                                           Command::ListClear, Command::Help, Command::End};

// The standard key first (where the platform has one), then the command's own keys, each once.
QList<QKeySequence> KeysOf(const CommandRow& row)
{
    QList<QKeySequence> keys;
    if (row.standard != QKeySequence::UnknownKey) {
        // The platform may give several bindings or none. Whichever come first matter, as QAction
        // takes the first of its shortcuts for the primary one.
        keys = QKeySequence::keyBindings(row.standard);
    }
    for (const QKeySequence& key : row.keys) {
        // The row's own keys often repeat a standard one. Where the platform's Open is Ctrl+O, the
        // row's Ctrl+O is skipped and the list holds it once; where there is no binding, it is
        // added and the command still has its key.
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    return keys;
}

QAction* MakeAction(const CommandRow& row, QWidget* window, QUndoStack* steps)
{
    const QString text = WindowText(row.text);
    switch (row.command) {
    // The stack's own actions follow it by themselves: they are enabled and disabled with its
    // steps and call undo() or redo() when triggered. The text given is a prefix, which the stack
    // follows with the text of the step concerned. These cases return before the icon is looked
    // at, so an icon in their rows would have no effect.
    case Command::Undo: return steps->createUndoAction(window, text);
    case Command::Redo: return steps->createRedoAction(window, text);
    default: break;
    }
    if (row.icon != nullptr) {
        // The row holds the bare name, so "make" becomes ":/icons/make.png". The commands listed
        // in kToolbar are the ones that have an icon; keep the two in step.
        return new ToolbarCommand(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(row.icon))), text,
                                  window);
    }
    return new QAction(text, window);
}

} // namespace

WindowActions::WindowActions(QWidget* window, QUndoStack* steps, const QList<QLineEdit*>& boxes,
                             QObject* parent)
    : QObject(parent)
{
    // Each action is a child of `window`, whichever way MakeAction builds it, and m_actions only
    // points to it. These pointers must therefore not be used once the window is gone.
    for (const CommandRow& row : Commands()) {
        QAction* action = MakeAction(row, window, steps);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcuts(KeysOf(row));
        action->setShortcutContext(Qt::WindowShortcut);
        // a button's tooltip says what it does, then names its key
        QString tip = WindowText(row.tip);
        if (row.keyName != nullptr) {
            // The result reads "Undo the last change of the frame list (Ctrl+Z)"; View, which has
            // no key, gets its tip alone. The name is fixed text for the first of the row's own
            // keys, not taken from the platform's bindings, so a changed key needs both fields
            // changed.
            tip += QStringLiteral(" (") + keyName(row.command) + QLatin1Char(')');
        }
        action->setToolTip(tip);
        // A shortcut works only once its action belongs to a widget. Commands such as Remove are
        // not on the toolbar, so without this line their keys would do nothing until some menu
        // took them in.
        window->addAction(action);
        m_actions[static_cast<std::size_t>(row.command)] = action;
    }
    // By now every entry of m_actions is set, which eventFilter relies on, as it uses them without
    // a null check.
    for (QLineEdit* box : boxes) {
        box->installEventFilter(this);
    }
}

QAction* WindowActions::action(Command which) const
{
    return m_actions[static_cast<std::size_t>(which)];
}

QString WindowActions::keyName(Command which)
{
    // Reads the table and no object, so key names can be had before any WindowActions exists.
    const char* name = Commands()[static_cast<std::size_t>(which)].keyName;
    return name != nullptr ? QLatin1String(name) : QString();
}

void WindowActions::fillToolbar(QToolBar* toolbar) const
{
    int index = 1;
    for (const std::optional<Command>& item : kToolbar) {
        if (!item) {
            toolbar->addSeparator();
        } else {
            // The action must be added first, since widgetForAction() gives null for an action the
            // toolbar does not hold yet.
            toolbar->addAction(action(*item));
            toolbar->widgetForAction(action(*item))->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        }
        // Separators count too, so a button's number is its place in kToolbar: Make and Open are
        // Toolbar1_1 and Toolbar1_2, View is Toolbar1_4 after one separator, and List Clear is
        // Toolbar1_7 after two more.
        ++index;
    }
}

// A text box is asked first whether it takes a key for its own editing (Ctrl+Z, Ctrl+Delete
// and the like); for the window's keys it is told no, so that the window's action runs. Such a
// key reaches the box itself only while its action is disabled (Undo with nothing to undo),
// and then does nothing there either.
bool WindowActions::eventFilter(QObject* watched, QEvent* event)
{
    // Both event types carry a QKeyEvent, which makes the cast below valid. ShortcutOverride comes
    // before the shortcut is tried; a box that accepted it would get the key as an ordinary press
    // and the action would not run.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : m_actions) {
            // The comparison is with the action's real shortcuts, so the platform's extra bindings
            // are caught as well. Modifiers must match exactly: Ctrl+Shift+Z finds Redo, not Undo.
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                // Both steps are needed: ignore() leaves the event unaccepted, which lets the
                // shortcut go ahead, and true keeps the box from seeing the event and accepting it
                // after all.
                return true;
            }
        }
    }
    // Other keys, ordinary typing among them, pass on to the box, as the base class filters
    // nothing.
    return QObject::eventFilter(watched, event);
}

} // namespace loopsmith
