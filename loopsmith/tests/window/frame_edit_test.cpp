// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the frame list as a user does: several files at once, moving rows (by dragging, by
// Alt+arrow, from the context menu), undo and redo of every change, and the window's keys.
#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// The entries of List2's context menu, in order.
const QStringList kMenuTexts{
    "Remove", "Move Up", "Move Down", "Preview", "フレームリストを保存…", "フレームリストを開く…"};

// What a user sees of List2's context menu and what they choose there.
struct MenuSeen {
    QString heading;     // the section above the entries; empty when there is none
    QStringList texts;   // the entries, separators left out
    QList<bool> states;  // whether each entry is enabled
    int currentRow = -1; // the current row while the menu is open
};

class FrameEdit : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"}) {
            m_paths << workFile(QString::fromLatin1(name), OnePixelGif());
        }
    }

    // The four work files, each with its own delay (10, 20, 30, 40), row 3 current.
    void listFour()
    {
        dropFiles(m_paths);
        const Shown form = window();
        for (int row = 0; row < 4; ++row) {
            ClickRow(form.List2, row);
            typeDelay(QString::number(10 * (row + 1)));
        }
    }

    void typeDelay(const QString& text)
    {
        QLineEdit* box = window().Text2;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // leaving the box ends the edit
        window().List2->setFocus();
        box->setFocus();
    }

    // The rows of the three lists: full path and delay, and the display path beside them.
    struct Rows {
        QStringList paths;
        QStringList shown;
        QStringList delays;
        bool operator==(const Rows&) const = default;
    };
    Rows rows()
    {
        const Shown form = window();
        return {RowTexts(form.List1), RowTexts(form.List2), RowTexts(form.ListTime)};
    }

    // A key pressed where the keyboard is.
    static void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    // Drags row `from` of List2 onto the upper or lower half of row `onto` (-1: below the rows).
    void dragRow(int from, int onto, bool lowerHalf)
    {
        DropList* list = window().List2;
        const std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(from, 0)}));
        QPoint place(10, 200);
        if (onto >= 0) {
            const QRect row = RowRect(list, onto);
            place = QPoint(row.center().x(), lowerHalf ? row.bottom() - 1 : row.top() + 1);
        }
        QDragEnterEvent enter(place, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(place), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    }

    QString name(int file) const { return QFileInfo(m_paths[file]).fileName(); }

    // Opens List2's context menu at `place` (in its viewport) and chooses the entry `wanted`.
    MenuSeen chooseInMenu(QPoint place, const QString& wanted)
    {
        DropList* list = window().List2;
        MenuSeen seen;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            seen.currentRow = CurrentRow(window().List1);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) {
                    if (!action->text().isEmpty()) {
                        seen.heading = action->text();
                    }
                    continue;
                }
                seen.texts << action->text();
                seen.states << action->isEnabled();
                if (action->text() == wanted) {
                    chosen = action;
                }
            }
            if (chosen == nullptr) {
                menu->close();
                ADD_FAILURE() << "no entry " << wanted.toStdString();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, place, list->viewport()->mapToGlobal(place));
        QCoreApplication::sendEvent(list->viewport(), &event);
        EXPECT_TRUE(shown);
        return seen;
    }

    QStringList m_paths;
};

// The lists hold a, b, c, d with delays 10 … 40; each move leaves the moved row current.
TEST_F(FrameEdit, RowsMoveInAllThreeListsByDragAltArrowAndTheContextMenu)
{
    struct Case {
        const char* name;
        std::function<void()> move;
        QList<int> order; // the files in their new order
        int current;
    };
    const Case cases[] = {
        {"drag the first onto the lower half of the third", [this] { dragRow(0, 2, true); }, {1, 2, 0, 3}, 2},
        {"drag the last onto the upper half of the first", [this] { dragRow(3, 0, false); }, {3, 0, 1, 2}, 0},
        {"drag the second below the rows", [this] { dragRow(1, -1, false); }, {0, 2, 3, 1}, 3},
        {"drag a row onto itself", [this] { dragRow(1, 1, false); }, {0, 1, 2, 3}, 3},
        {"Alt+Up in the delay box",
         [this] {
             ClickRow(window().List2, 2);
             press(Qt::Key_Up, Qt::AltModifier);
         },
         {0, 2, 1, 3},
         1},
        {"Alt+Down in the path list",
         [this] {
             ClickRow(window().List2, 0);
             window().List2->setFocus();
             press(Qt::Key_Down, Qt::AltModifier);
         },
         {1, 0, 2, 3},
         1},
        {"Alt+Down at the last row", [] { press(Qt::Key_Down, Qt::AltModifier); }, {0, 1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        listFour();
        // What List2 shows for each file before the move: a path of at most thirty characters
        // whole (as under the usual temporary folder), a longer one shortened but still ending in
        // the file's name (under a long TMPDIR). Each row then shows its own file's text.
        QStringList shown;
        for (int file = 0; file < 4; ++file) {
            const QString text = RowText(form.List2, file);
            if (m_paths[file].size() <= 30) {
                EXPECT_EQ(text, m_paths[file]) << "short paths stay whole";
            } else {
                EXPECT_LE(text.size(), 31);
                EXPECT_TRUE(text.endsWith("/" + name(file))) << text.toStdString();
            }
            shown << text;
        }
        c.move();
        Rows expected;
        for (const int file : c.order) {
            expected.paths << m_paths[file];
            expected.delays << QString::number(10 * (file + 1));
        }
        EXPECT_EQ(RowTexts(form.List1), expected.paths);
        EXPECT_EQ(RowTexts(form.ListTime), expected.delays);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(RowText(form.List2, row), shown[c.order[row]]) << "the shown path moves with its row";
        }
        EXPECT_EQ(CurrentRow(form.List1), c.current);
        EXPECT_EQ(CurrentRow(form.ListTime), c.current);
        EXPECT_EQ(SelectedRows(form.ListTime), QList<int>{c.current});
        EXPECT_EQ(form.Text2->text(), expected.delays[c.current]);
    }
}

// Every change of the list is one step: undone, it gives the lists back as they were; redone,
// as the change left them; whichever of the three keys is pressed, wherever the keyboard is.
TEST_F(FrameEdit, EveryChangeIsUndoneAndRedoneAsOneStep)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"addition from the file list", [this] { addFromFileList(name(1)); }},
        {"drop of two files",
         [this] {
             dropFiles({m_paths[0], m_paths[2]});
         }},
        {"double-click removal", [this] { DoubleClickRow(window().List2, 1); }},
        {"Ctrl+Delete in the delay box",
         [this] {
             ClickRow(window().List2, 2);
             press(Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"List Clear", [this] { Trigger(*window(), "actionListClear"); }},
        {"Alt+Up", [] { press(Qt::Key_Up, Qt::AltModifier); }},
        {"drag", [this] { dragRow(0, 3, true); }},
        {"delay typed in three keys", [this] { QTest::keyClicks(window().Text2, "125"); }},
        {"delay given to a widened selection",
         [this] {
             ClickRow(window().ListTime, 0);
             ClickRow(window().ListTime, 2, Qt::ShiftModifier);
         }},
    };
    struct Key {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key redoKeys[] = {{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                            {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier}};
    for (const Case& c : cases) {
        for (const Key& redo : redoKeys) {
            SCOPED_TRACE(std::string(c.name) + ", redo by " + redo.name);
            const Shown form = openWindow();
            listFour();
            const Rows before = rows();
            c.change();
            const Rows after = rows();
            ASSERT_NE(after, before);

            form.Text2->setFocus();
            press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(rows(), before);
            press(redo.key, redo.modifiers);
            EXPECT_EQ(rows(), after);
            // the list itself takes the keys as well
            form.List2->setFocus();
            press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(rows(), before);
            press(redo.key, redo.modifiers);
            EXPECT_EQ(rows(), after);
        }
    }
}

TEST_F(FrameEdit, UndoStepsBackOneEditAtATimeAndTheDelayBoxFollows)
{
    const Shown form = openWindow();
    dropFiles({m_paths[0], m_paths[1]});
    ClickRow(form.List2, 0);
    typeDelay(QStringLiteral("15"));
    typeDelay(QStringLiteral("7"));
    ClickRow(form.List2, 1);
    QTest::keyClicks(form.Text2, QStringLiteral("99"));
    ASSERT_EQ(RowTexts(form.ListTime), (QStringList{"7", "99"}));

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"7", "50"}));
    EXPECT_EQ(form.Text2->text(), QStringLiteral("50")) << "the box shows the current row's delay";
    EXPECT_EQ(CurrentRow(form.List1), 1);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"15", "50"})) << "leaving the box ended an edit";
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50"}));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(form.List1), 0) << "the drop of two files was one step";
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(form.List1), 0) << "nothing more to undo";

    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[1]}));
    // a new change after an undo drops what could have been redone
    DoubleClickRow(form.List2, 0);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[1]});
}

// Undo and Redo are enabled exactly while there is a step to take back or to make again; with
// nothing to undo, Ctrl+Z in the delay box does not undo the box's own typing either.
TEST_F(FrameEdit, UndoAndRedoAreEnabledOnlyWithAStepToTake)
{
    const Shown form = openWindow();
    QAction* undo = Action(*form, "actionUndo");
    QAction* redo = Action(*form, "actionRedo");
    const auto states = [&] { return std::pair{undo->isEnabled(), redo->isEnabled()}; };
    EXPECT_EQ(states(), std::pair(false, false));
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QKeySequence::Undo)));

    form.Text2->setFocus();
    form.Text2->selectAll();
    QTest::keyClicks(form.Text2, QStringLiteral("35"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("35")) << "an edit with no rows is no step";

    dropFiles({m_paths[0]});
    EXPECT_EQ(states(), std::pair(true, false));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(form.List1), 0);
    EXPECT_EQ(states(), std::pair(false, true));
    redo->trigger();
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[0]});
    EXPECT_EQ(states(), std::pair(true, false));
}

// Ctrl+Delete removes the current frame wherever the keyboard is; in the delay box a plain
// Delete still edits the delay.
TEST_F(FrameEdit, CtrlDeleteRemovesTheCurrentFrameAndDeleteStillEditsTheDelay)
{
    const Shown form = openWindow();
    listFour();
    ClickRow(form.List2, 1);
    ASSERT_EQ(QApplication::focusWidget(), form.Text2);
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(form.Text2->text(), QString());
    EXPECT_EQ(Count(form.List1), 4);
    EXPECT_EQ(RowText(form.ListTime, 1), QString());

    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[2], m_paths[3]}));
    EXPECT_EQ(CurrentRow(form.List1), -1);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Count(form.List1), 3) << "no row is current: nothing is removed";

    ClickRow(form.List2, 0);
    form.File1->setFocus();
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[2], m_paths[3]}));
}

// The context menu of List2 acts on the current frame when the pointer is on it or on no row;
// Preview asks for the preview window.
TEST_F(FrameEdit, ContextMenuOffersRemoveMoveUpMoveDownAndPreview)
{
    const Shown form = openWindow();
    listFour();
    ClickRow(form.List2, 0);
    QSignalSpy previews(&*form, &mainform::previewRequested);
    const auto onRow = [&](int row) { return RowRect(form.List2, row).center(); };
    const auto choose = [&](QPoint place, const QString& wanted, const QList<bool>& enabled) {
        const MenuSeen seen = chooseInMenu(place, wanted);
        EXPECT_EQ(seen.texts, kMenuTexts);
        // the frame lists can be saved and opened from any row or none
        EXPECT_EQ(seen.states, enabled + QList<bool>({true, true}));
    };

    choose(onRow(0), QStringLiteral("Move Down"), {true, false, true, true});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[1], m_paths[0], m_paths[2], m_paths[3]}));
    EXPECT_EQ(CurrentRow(form.List1), 1) << "the moved frame stays current";
    choose(onRow(1), QStringLiteral("Move Up"), {true, true, true, true});
    EXPECT_EQ(RowTexts(form.List1), m_paths);
    choose(onRow(0), QStringLiteral("Remove"), {true, false, true, true});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[1], m_paths[2], m_paths[3]}));
    EXPECT_EQ(previews.count(), 0);
    // below the rows, with no row current: only Preview has something to act on
    choose(QPoint(10, 200), QStringLiteral("Preview"), {false, false, false, true});
    EXPECT_EQ(previews.count(), 1);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*form));
    form.List2->setFocus();
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(previews.count(), 2) << "Ctrl+P asks for it too";
}

// A right click on another row than the current one leaves the current frame current (the
// delay box keeps showing its delay), and the menu acts on the row under the pointer, whose
// file it names; the current frame stays current wherever it now stands.
TEST_F(FrameEdit, ContextMenuActsOnTheRowUnderThePointer)
{
    struct Case {
        const char* name;
        int pointed;
        const char* chosen;
        QList<int> order; // the files in their new order
        int current;      // -1: none
        QList<bool> enabled;
    };
    const Case cases[] = {
        {"remove a row below the current one", 3, "Remove", {0, 1, 2}, 1, {true, true, false, true}},
        {"remove a row above the current one", 0, "Remove", {1, 2, 3}, 0, {true, false, true, true}},
        {"move a row up past the current one", 2, "Move Up", {0, 2, 1, 3}, 2, {true, true, true, true}},
        {"move a row down past the current one", 0, "Move Down", {1, 0, 2, 3}, 0, {true, false, true, true}},
        {"move a row below the current one up", 3, "Move Up", {0, 1, 3, 2}, 1, {true, true, false, true}},
        {"remove the current row", 1, "Remove", {0, 2, 3}, -1, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown form = openWindow();
        listFour();
        ClickRow(form.List2, 1);
        const Rows before = rows();
        const QPoint place = RowRect(form.List2, c.pointed).center();
        // the right button's press and release, which select nothing
        QTest::mouseClick(form.List2->viewport(), Qt::RightButton, Qt::NoModifier, place);
        const MenuSeen seen = chooseInMenu(place, QString::fromLatin1(c.chosen));
        EXPECT_EQ(seen.heading, name(c.pointed));
        EXPECT_EQ(seen.currentRow, 1) << "a right click does not change the current frame";
        EXPECT_EQ(seen.texts, kMenuTexts);
        EXPECT_EQ(seen.states, c.enabled + QList<bool>({true, true}));

        QStringList paths;
        QStringList delays;
        for (const int file : c.order) {
            paths << m_paths[file];
            delays << QString::number(10 * (file + 1));
        }
        EXPECT_EQ(RowTexts(form.List1), paths);
        EXPECT_EQ(RowTexts(form.ListTime), delays);
        EXPECT_EQ(CurrentRow(form.List1), c.current);
        EXPECT_EQ(CurrentRow(form.List2), c.current);
        EXPECT_EQ(CurrentRow(form.ListTime), c.current);
        if (c.current >= 0) {
            EXPECT_EQ(RowText(form.List1, c.current), m_paths[1]) << "b is still the current frame";
            EXPECT_EQ(SelectedRows(form.ListTime), QList<int>{c.current});
        }
        EXPECT_EQ(form.Text2->text(), QStringLiteral("20"));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*form));
        form.List2->setFocus();
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(rows(), before) << "one undo takes the change back";
    }
}

// A view that plays the animation learns of every change of what Make would write, and of
// nothing else.
TEST_F(FrameEdit, TheWindowTellsOfEveryChangeOfTheAnimation)
{
    const Shown form = openWindow();
    QSignalSpy changes(&*form, &mainform::animationChanged);
    struct Case {
        const char* name;
        std::function<void()> act;
        bool changes;
    };
    const Case cases[] = {
        {"a drop of two files",
         [this] {
             dropFiles({m_paths[0], m_paths[1]});
         },
         true},
        {"a click on a row", [this] { ClickRow(window().List2, 0); }, false},
        {"a delay typed", [this] { QTest::keyClicks(window().Text2, QStringLiteral("7")); }, true},
        {"an undo", [] { press(Qt::Key_Z, Qt::ControlModifier); }, true},
        {"a move", [] { press(Qt::Key_Down, Qt::AltModifier); }, true},
        {"透過色 unticked", [this] { QTest::mouseClick(window().Check1, Qt::LeftButton); }, true},
        {"特定色 chosen", [this] { window().Option1->setChecked(true); }, true},
        {"an index typed", [this] { window().Text3->setText(QStringLiteral("3")); }, true},
        {"View", [this] { Trigger(*window(), "actionView"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        c.act();
        EXPECT_EQ(!changes.isEmpty(), c.changes) << changes.count();
    }
    EXPECT_EQ(Count(form.List1), 2);
    EXPECT_EQ(RowText(form.List1, 0), m_paths[1]);
    EXPECT_FALSE(form.Check1->isChecked()) << "Make writes no transparency";
}

TEST_F(FrameEdit, KeysRunMakeOpenAndHelpWhereverTheKeyboardIs)
{
    const Shown form = openWindow();
    form.Text2->setFocus();
    m_dialogs.openAnswers.push_back(QStringList{m_paths[0]});
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[0]});

    m_dialogs.messages.clear();
    form.List2->setFocus();
    press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.messages, QStringList{QStringLiteral("2つ以上の画像を選択してください。")});

    form.File1->setFocus();
    press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(m_shell.opened, QStringList{programFile(QStringLiteral("lsmhelp.htm"))});
}

// Each button's tooltip says what it does, and then its key where it has one.
TEST_F(FrameEdit, ToolbarTooltipsNameTheirKeys)
{
    const Shown form = openWindow();
    const struct {
        const char* action;
        const char* key;
    } cases[] = {{"actionMake", " (Ctrl+M)"}, {"actionOpen", " (Ctrl+O)"}, {"actionHelp", " (F1)"},
                 {"actionView", ""},          {"actionListClear", ""},     {"actionEnd", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = Action(*form, c.action);
        const QString tip = form.Toolbar1->widgetForAction(action)->toolTip();
        EXPECT_TRUE(tip.endsWith(QString::fromLatin1(c.key))) << tip.toStdString();
        EXPECT_FALSE(tip.endsWith(QLatin1Char(')')) && *c.key == '\0') << tip.toStdString();
        EXPECT_GT(tip.size(), action->text().size() + 10) << "says what it does: " << tip.toStdString();
    }
}

// Several files selected in File1 are added together, in the list's order, by Enter or a
// double-click, and the Open dialog adds every file chosen there.
TEST_F(FrameEdit, SeveralFilesAtOnceFromTheFileListAndTheOpenDialog)
{
    workFile(QStringLiteral("t9.gif"), OnePixelGif(9));
    const Shown form = openWindow();
    GifFileList* files = form.File1;
    files->setFolder(files->folder());
    const auto rowOf = [&](const QString& file) { return RowOf(files, file); };
    ClickRow(files, rowOf(QStringLiteral("t9.gif")));
    ClickRow(files, rowOf(name(1)), Qt::ControlModifier);
    ClickRow(files, rowOf(name(3)), Qt::ControlModifier);
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Return);
    const QString t9 = workFolder() + QStringLiteral("/t9.gif");
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[1], m_paths[3], t9})) << "in the list's order";
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50", "50"}));
    EXPECT_EQ(CurrentRow(form.List1), 2);
    EXPECT_EQ(form.Text3->text(), QStringLiteral("9")) << "the index of the last file added";

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(form.List1), 0) << "one step";

    const QString missing = workFolder() + QStringLiteral("/gone.gif");
    m_dialogs.openAnswers.push_back(QStringList{m_paths[2], missing, m_paths[0]});
    Trigger(*form, "actionOpen");
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[2], m_paths[0]}))
        << "a file gone meanwhile is skipped";
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"100", "100"}));
    EXPECT_EQ(CurrentRow(form.List1), 1);
}

} // namespace
} // namespace loopsmith::test
