// SPDX-License-Identifier: GPL-3.0-or-later
// Every command is one named action: its button and its menu entry run it and share its enabled
// state, and its key is the desktop's standard one where there is one.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

using FormMainActions = WindowTest;

struct ButtonCase {
    const char* button;
    const char* action;
};

// Each button runs its action and nothing else, and is enabled exactly when the action is.
TEST_F(FormMainActions, EachButtonRunsItsActionAndFollowsItsEnabledState)
{
    const ButtonCase cases[] = {
        {"Command1", "actionDraw"},    {"Command4", "actionPreview"}, {"Command2", "actionSave"},
        {"Command5", "actionConvert"}, {"Command3", "mnend"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = win().findChild<QPushButton*>(c.button);
        auto* action = win().findChild<QAction*>(c.action);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(button->isEnabled(), action->isEnabled());
        // a disabled action's button takes no click, and an enabled one's click runs it once
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        action->setEnabled(true);
        EXPECT_TRUE(button->isEnabled());
        QSignalSpy runs(action, &QAction::triggered);
        // END closes the window; its run is counted, the close itself is the commands' test's
        if (QByteArray(c.action) != "mnend") {
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(runs.count(), 1);
        }
    }
}

// SAVE, BMP to PNG and the menu's SAVE-like entries are off until a Draw or a converter allows
// them; a Draw turns on SAVE's button and entries together.
TEST_F(FormMainActions, DrawEnablesSavesButtonAndEntriesTogether)
{
    for (QAction* action : {w().actionSave, w().mnsaveto, w().mnexport, w().actionConvert}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_FALSE(w().Command2->isEnabled());
    ClickDraw();
    for (QAction* action : {w().actionSave, w().mnsaveto, w().mnexport}) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_TRUE(w().Command2->isEnabled());
    EXPECT_FALSE(w().Command5->isEnabled());
}

TEST_F(FormMainActions, CommandsWithAStandardKeyTakeIt)
{
    const std::pair<QAction*, QKeySequence::StandardKey> keys[] = {
        {w().actionSave, QKeySequence::Save},
        {w().mnsaveto, QKeySequence::SaveAs},
        {w().mnend, QKeySequence::Quit},
        {w().mnhelp, QKeySequence::HelpContents},
    };
    for (const auto& [action, key] : keys) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_EQ(action->shortcut(), QKeySequence(key));
    }
}

// The key runs the command as its button does: Save's key after a Draw writes the frames.
TEST_F(FormMainActions, SavesKeySavesTheFrames)
{
    win().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    const QKeySequence save(QKeySequence::Save);
    ASSERT_FALSE(save.isEmpty());
    QTest::keySequence(&win(), save); // before a Draw: nothing to save, nothing happens
    EXPECT_FALSE(QDir(programFolder() + "/AniBase").exists());
    EXPECT_TRUE(m_messages.shown.isEmpty());
    ClickDraw();
    QTest::keySequence(&win(), save);
    EXPECT_EQ(QDir(programFolder() + "/AniBase").entryList({"fade*.bmp"}, QDir::Files).size(), 6);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown.front().startsWith(programFolder() + "/AniBase\r\n"));
}

} // namespace
} // namespace transfold::app::testing
