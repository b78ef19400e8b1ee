// SPDX-License-Identifier: GPL-3.0-or-later
// Frame lists kept in files: Save Frame List and Open Frame List (also at start and from a later
// start), and the question before closing frames that were neither made nor saved.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Decodes by explicit length, so the bytes need no terminating zero, and as UTF-8, so file
// contents compare directly with QString literals, Japanese names included.
QString Text(const Bytes& bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

Bytes AsBytes(const QByteArray& text)
{
    return Bytes(text.begin(), text.end());
}

// Two real GIFs, one beside the list file and one in a subfolder, let the tests see how a list
// writes relative names. The helpers queue the dialog answers first and then press the window's
// keys, so a test must open its window before calling them.
class FrameListFiles : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The folder is made before sub/b.gif is written into it.
        ASSERT_TRUE(QDir(workFolder()).mkdir(QStringLiteral("sub")));
        m_a = workFile(QStringLiteral("a.gif"), OnePixelGif());
        m_b = workFile(QStringLiteral("sub/b.gif"), OnePixelGif(3));
        m_list = workFolder() + QStringLiteral("/set.lsl");
    }

    // A key pressed where the keyboard is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The focus widget is null while no window of the application is active. The assertion
        // then ends this helper but not the test that called it, so the failure shows up here
        // first and in later checks as well.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    // Saves the list with Ctrl+S into `file`, replacing one that is there.
    void saveAs(const QString& file)
    {
        // The answers must be queued before the key press, because the dialogs are asked for while
        // the key is being handled. The answer about replacing is queued just when the file
        // exists; otherwise it would be left over for some later question.
        m_dialogs.saveAnswers.push_back(file);
        if (QFileInfo::exists(file)) {
            m_dialogs.confirmAnswers.push_back(true);
        }
        press(Qt::Key_S, Qt::ControlModifier);
    }

    void openList(const QString& file)
    {
        // One dialog answer is a whole list of files, so the single name is wrapped in braces.
        // Shift matters: Ctrl+O without it is the key for adding images.
        m_dialogs.openAnswers.push_back({file});
        press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    }

    QString m_a;
    QString m_b;
    // Just a path at first: the file exists once a test saves to it or writes it.
    QString m_list;
};

TEST_F(FrameListFiles, SaveWritesTheFramesAndOpenPutsThemBackAsOneStep)
{
    const Shown form = window();
    dropFiles({m_a, m_b});
    // The drop leaves its last row, b.gif, current, so this text becomes the delay of b.gif. The
    // file dropped next takes its delay from the box, which gives 50, 20abc, 20abc. The letters
    // show that the text is kept as typed and not turned into a number.
    form.Text2->setText(QStringLiteral("20abc"));
    // Cleaning the path resolves the "..", so for a work folder /tmp/w the file is
    // /tmp/outside-w.gif. The folder's own name in it keeps tests with different work folders
    // apart.
    const QString outside = QDir::cleanPath(workFolder() + QStringLiteral("/../outside-") +
                                            QFileInfo(workFolder()).fileName() + QStringLiteral(".gif"));
    WriteBytes(outside, OnePixelGif());
    dropFiles({outside});
    saveAs(m_list);
    // Removed after the save, so that opening the list meets a frame whose file is gone. It also
    // lies outside the work folder and is deleted before the first assertion that could end the
    // test.
    QFile::remove(outside);
    EXPECT_EQ(
        Text(ReadBytes(m_list)),
        QStringLiteral(
            "# loopsmith frame list 1; transparency: as-declared\n50\ta.gif\n20abc\tsub/b.gif\n20abc\t") +
            outside + QLatin1Char('\n'))
        << "below the list's folder relative, else absolute; the delays as typed";
    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(m_dialogs.saveRequests[0].filter.contains(QStringLiteral("*.lsl")));
    EXPECT_EQ(m_dialogs.saveRequests[0].title, QStringLiteral("Loopsmith: フレームリストを保存"));
    EXPECT_TRUE(Panel(form, "StatusBar1Note")->text().contains(QStringLiteral("set.lsl")));

    // The list is replaced by a single frame, so that the undo below has a state to return to that
    // differs from both the saved list and an empty one.
    Trigger(*form, "actionListClear");
    dropFiles({m_a});
    openList(m_list);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_a, m_b, outside}));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "20abc", "20abc"}));
    EXPECT_EQ(CurrentRow(form.List1), -1);
    ASSERT_EQ(m_dialogs.reports.size(), 1u) << "a frame whose file is missing stays and is named";
    EXPECT_EQ(m_dialogs.reports[0].details, outside + QStringLiteral(": no such file"));
    EXPECT_TRUE(m_dialogs.reports[0].text.contains(outside));

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_a}) << "opening the list was one step";
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Redo brings back the row of the missing file too; it is not dropped for having no file.
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_a, m_b, outside}));
}

TEST_F(FrameListFiles, TheTransparencyOptionsGoIntoTheListAndComeBack)
{
    // With option1 false, Option2 is the one chosen. The heading is what follows "transparency: "
    // in the first line of the saved file.
    struct Case {
        const char* name;
        bool check1;
        bool option1;
        const char* text3;
        const char* heading;
    };
    // An index is written in decimal whatever the box holds: &H10 is hexadecimal 16, so it is
    // saved as "index 16" and comes back as 16. With Check1 off the heading is "none", whatever
    // the option and index say.
    const Case cases[] = {
        {"no transparency", false, false, "0", "none"},
        {"no transparency, 特定色 chosen but off", false, true, "9", "none"},
        {"背景色", true, false, "0", "as-declared"},
        {"特定色", true, true, "17", "index 17"},
        {"特定色 written as the box reads", true, true, "&H10", "index 16"},
    };
    // One window serves all the cases, so each case sets all three controls itself. From the
    // second case on the list file already exists, and saveAs also queues the answer about
    // replacing it.
    const Shown form = window();
    dropFiles({m_a, m_b});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.Check1->setChecked(c.check1);
        (c.option1 ? form.Option1 : form.Option2)->setChecked(true);
        form.Text3->setText(QString::fromLatin1(c.text3));
        saveAs(m_list);
        EXPECT_TRUE(Text(ReadBytes(m_list))
                        .startsWith(QStringLiteral("# loopsmith frame list 1; transparency: ") +
                                    QLatin1String(c.heading) + QLatin1Char('\n')));
        // the other way round, then the list again
        form.Check1->setChecked(!c.check1);
        (c.option1 ? form.Option2 : form.Option1)->setChecked(true);
        // No case uses 200, so an index that matches afterwards must have come from the opened
        // list.
        form.Text3->setText(QStringLiteral("200"));
        openList(m_list);
        EXPECT_EQ(form.Check1->isChecked(), c.check1);
        // A list saying "none" records neither the option nor the index, so there is nothing to
        // compare them with when Check1 is off.
        if (c.check1) {
            EXPECT_EQ(form.Option1->isChecked(), c.option1);
            if (c.option1) {
                // Skips the six characters of "index ", leaving "17" or "16".
                EXPECT_EQ(form.Text3->text(), QLatin1String(c.heading).mid(6));
            }
        }
    }
}

TEST_F(FrameListFiles, WhatCannotBeSavedOrOpenedIsNamedAndChangesNothing)
{
    const Shown form = window();
    // The list format gives each frame one line, so a name with a line break in it cannot be
    // written. Messages count frames from 1, which makes this one frame 2.
    const QString odd = workFile(QStringLiteral("new\nline.gif"), OnePixelGif());
    dropFiles({m_a, odd});
    // Old contents show whether a refused save touched the file.
    WriteBytes(m_list, AsBytes("old"));
    saveAs(m_list);
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages[0].contains(QStringLiteral("frame 2 (") + odd +
                                               QStringLiteral("): a file name holding a line break")))
        << m_dialogs.messages[0].toStdString();
    EXPECT_EQ(Text(ReadBytes(m_list)), QStringLiteral("old"));

    form.Option1->setChecked(true);
    form.Text3->setText(QString());
    // The frame with the line break is still listed, yet the message is about the index, which is
    // checked before a file is asked for. The dialog answer queued here therefore stays unused.
    saveAs(m_list);
    ASSERT_EQ(m_dialogs.messages.size(), 2);
    EXPECT_TRUE(m_dialogs.messages[1].contains(QStringLiteral("is not a whole number from 0 to 255")))
        << "an index box without an index is refused, as Make refuses it";
    EXPECT_EQ(m_dialogs.saveRequests.size(), 1u) << "before the dialog";

    // The first text fails at its heading; the second has a good heading but a space where a tab
    // must part the delay from the name.
    for (const QByteArray& bad :
         {QByteArray("old"), QByteArray("# loopsmith frame list 1; transparency: none\n50 a.gif\n")}) {
        WriteBytes(m_list, AsBytes(bad));
        openList(m_list);
        EXPECT_EQ(RowTexts(form.List1), (QStringList{m_a, odd}));
        EXPECT_TRUE(m_dialogs.messages.last().startsWith(m_list + QStringLiteral(": line ")))
            << m_dialogs.messages.last().toStdString();
    }
}

// A list given at start, or handed over by a later start, is opened as Open Frame List opens it;
// the other names around it are added as drops.
TEST_F(FrameListFiles, AListGivenAtStartOrByALaterStartIsOpened)
{
    WriteBytes(m_list, AsBytes("# loopsmith frame list 1; transparency: index 3\n7\tsub/b.gif\n8\ta.gif\n"));
    // The first a.gif is added, then the list replaces it with b.gif (7) and a.gif (8), and the
    // last a.gif goes above them with the default delay of 50. The result is three rows, not four.
    const Shown started = openWindow({m_a, QStringLiteral("set.lsl"), m_a});
    // the list leaves no frame current, so the name after it goes to the top
    EXPECT_EQ(RowTexts(started.List1), (QStringList{m_a, m_b, m_a}));
    EXPECT_EQ(RowTexts(started.ListTime), (QStringList{"50", "7", "8"}));
    EXPECT_TRUE(started.Option1->isChecked());
    EXPECT_EQ(started.Text3->text(), QStringLiteral("3"));

    const Shown form = openWindow();
    SingleInstance instance(workFolder());
    // The window must be connected before the signal is emitted, since a signal with no receiver
    // is lost. Emitting it by hand takes the place of a second process, and the name travels as
    // encoded bytes.
    form->takeLaterStarts(instance);
    emit instance.addFilesRequested({QFile::encodeName(m_list)});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_b, m_a}));
}

// Closing asks once for each attempt, and only about frames changed since they were last made,
// saved or opened; END asks as the close box does.
TEST_F(FrameListFiles, ClosingChangedFramesAsksToMakeThemDiscardThemOrStay)
{
    const QString output = workFolder() + QStringLiteral("/out.gif");
    // The number of answers is also the number of questions expected. The flag closes tells
    // whether the first attempt shuts the window.
    struct Case {
        const char* name;
        std::function<void(const Shown&)> before;
        std::deque<CloseChoice> answers; // empty: no question
        bool byEnd;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"nothing in the list", [](const Shown&) {}, {}, false, true},
        {"changed, Cancel",
         [this](const Shown&) {
             dropFiles({m_a, m_b});
         },
         {CloseChoice::Cancel},
         false,
         false},
        {"changed, Cancel by END",
         [this](const Shown&) {
             dropFiles({m_a, m_b});
         },
         {CloseChoice::Cancel},
         true,
         false},
        {"changed, Discard",
         [this](const Shown&) {
             dropFiles({m_a, m_b});
         },
         {CloseChoice::Discard},
         true,
         true},
        {"right after a Make",
         [this, output](const Shown& form) {
             dropFiles({m_a, m_b});
             m_dialogs.saveAnswers.push_back(output);
             // The output file exists before each case, so Make also asks whether to replace it.
             m_dialogs.confirmAnswers.push_back(true);
             Trigger(*form, "actionMake");
         },
         {},
         false,
         true},
        {"right after a save",
         [this](const Shown& form) {
             dropFiles({m_a, m_b});
             // saveAs presses its key on the focused widget, so the keyboard has to be in the
             // window first.
             form.Text2->setFocus();
             saveAs(m_list);
         },
         {},
         true,
         true},
        {"a delay typed after the save",
         [this](const Shown& form) {
             dropFiles({m_a, m_b});
             form.Text2->setFocus();
             saveAs(m_list);
             QTest::keyClicks(form.Text2, QStringLiteral("9"));
         },
         {CloseChoice::Cancel},
         false,
         false},
        {"changed, then undone to what was saved",
         [this](const Shown& form) {
             dropFiles({m_a, m_b});
             form.Text2->setFocus();
             saveAs(m_list);
             // A third frame is added and then undone. The frames equal the saved ones again, so
             // closing must not ask, although edits came after the save.
             dropFiles({m_a});
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         {},
         false,
         true},
        {"Make chosen, and made",
         [this, output](const Shown&) {
             dropFiles({m_a, m_b});
             // These answers wait until the closing question is answered with Make, which then
             // runs the save dialog in the middle of closing.
             m_dialogs.saveAnswers.push_back(output);
             m_dialogs.confirmAnswers.push_back(true);
         },
         {CloseChoice::Make},
         false,
         true},
        {"Make chosen, its save dialog cancelled",
         [this](const Shown&) {
             dropFiles({m_a, m_b});
             // An empty name is a cancelled dialog. Nothing was made, so the window has to stay
             // open.
             m_dialogs.saveAnswers.push_back(QString());
         },
         {CloseChoice::Make},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, because a Make in an earlier one replaces it.
        WriteBytes(output, OnePixelGif());
        const Shown form = openWindow();
        c.before(form);
        // Cleared after the case's preparation, so that the count covers this attempt to close and
        // nothing before it.
        m_dialogs.closeQuestions.clear();
        m_dialogs.closeAnswers = c.answers;
        if (c.byEnd) {
            Trigger(*form, "actionEnd");
        } else {
            form->close();
        }
        EXPECT_EQ(m_dialogs.closeQuestions.size(), static_cast<qsizetype>(c.answers.size()));
        EXPECT_EQ(form->isVisible(), !c.closes);
        // Empty queues prove that the expected dialogs really came up: an answer left here means
        // that a question was never asked.
        EXPECT_TRUE(m_dialogs.closeAnswers.empty());
        EXPECT_TRUE(m_dialogs.saveAnswers.empty());
        if (!c.closes) {
            // Each case that stays open has had one question, so a second attempt brings the count
            // to 2. Discard then shuts the window, and the next case starts without it.
            m_dialogs.closeAnswers = {CloseChoice::Discard};
            form->close();
            EXPECT_EQ(m_dialogs.closeQuestions.size(), 2) << "asked again on the next attempt";
            EXPECT_FALSE(form->isVisible());
        }
    }
}

} // namespace
} // namespace loopsmith::test
