// SPDX-License-Identifier: GPL-3.0-or-later
// The frame list: insertion, the current row, the delay box and the delay rows, removal.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Drives the window's frame list with clicks, keys, drops and menu actions, then compares what its
// parts hold: List1 the full paths, List2 the shortened ones, ListTime the delays, and Text2 the
// delay of the current row. A row number means the same frame in all three lists, so most tests
// change one part and check that the others followed. The fixtures build on each other: the base
// writes five GIF files, and the derived ones add the first three or four of them to the list
// before the test body starts. Each test then starts from known rows, with the last one added
// current.
class FrameList : public WindowTest {
protected:
    // The files are written but not added, so the frame list starts empty. The order fixes the
    // indices used below: m_paths[0] is a.gif and m_paths[4] is e.gif.
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif", "e.gif"}) {
            m_paths << workFile(QString::fromLatin1(name), OnePixelGif());
        }
    }

    // Checks the state that an addition or a click on a path must leave: the lists agree on the
    // current row, both visible lists select it alone, and the delay box has the focus. A widened
    // delay selection fails this check, so tests that make one compare the parts themselves.
    void expectCurrent(int row)
    {
        const Shown form = window();
        EXPECT_EQ(CurrentRow(form.List1), row);
        EXPECT_EQ(CurrentRow(form.List2), row);
        EXPECT_EQ(CurrentRow(form.ListTime), row);
        EXPECT_EQ(SelectedRows(form.List2), QList<int>{row});
        EXPECT_EQ(SelectedRows(form.ListTime), QList<int>{row});
        EXPECT_EQ(form.Text2->text(), RowText(form.ListTime, row));
        EXPECT_EQ(QApplication::focusWidget(), form.Text2);
        // With the whole text selected, the next key typed replaces the delay instead of adding to
        // it.
        EXPECT_EQ(form.Text2->selectedText(), form.Text2->text());
    }

    // Sets the delay box as typing would, replacing what it holds.
    void typeDelay(const QString& text)
    {
        QLineEdit* box = window().Text2;
        box->setFocus();
        box->selectAll();
        // Clicking an empty string into the box would send no key and leave the old text there, so
        // the selected text is removed with Delete instead.
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else {
            QTest::keyClicks(box, text);
        }
    }

    // Full paths in the order written. List1 is compared with these strings directly, so it must
    // hold each path unshortened.
    QStringList m_paths;
};

// The frame list holding the first `count` work files, added from the file list in turn.
class FrameListOf : public FrameList {
protected:
    // Relies on each addition landing after the current row and becoming current itself: the rows
    // end up in the order of m_paths, with row count - 1 current. count may be at most 5, the
    // number of paths written.
    void addFirst(int count)
    {
        for (int i = 0; i < count; ++i) {
            addFromFileList(QFileInfo(m_paths[i]).fileName());
        }
    }
};

// Starts with a.gif, b.gif and c.gif in rows 0 to 2, row 2 current and each delay 50. d.gif and
// e.gif stay free for a test to insert.
class FrameListOfThree : public FrameListOf {
protected:
    void SetUp() override
    {
        FrameListOf::SetUp();
        addFirst(3);
    }
};

// Starts with a.gif to d.gif in rows 0 to 3 and row 3 current, which leaves rows on both sides of
// a range in the middle. Only e.gif stays free to insert.
class FrameListOfFour : public FrameListOf {
protected:
    void SetUp() override
    {
        FrameListOf::SetUp();
        addFirst(4);
    }
};

TEST_F(FrameListOfThree, AdditionsLandOneAfterAnotherWithTheLastCurrent)
{
    const Shown form = window();
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[1], m_paths[2]}));
    // Nothing has been typed, so each row took the 50 that the delay box starts with.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50", "50"}));
    EXPECT_EQ(Count(form.List2), 3);
    expectCurrent(2);
}

TEST_F(FrameListOfThree, AdditionGoesDirectlyAfterTheClickedRow)
{
    const Shown form = window();
    // Without this click row 2 would be current and d.gif would go to the end. With row 0 current
    // it becomes row 1, and b.gif and c.gif move down to rows 2 and 3.
    ClickRow(form.List2, 0);
    expectCurrent(0);
    addFromFileList(QStringLiteral("d.gif"));
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[3], m_paths[1], m_paths[2]}));
    expectCurrent(1);
}

TEST_F(FrameListOfThree, AfterRemovalNoRowIsCurrentAndTheNextAdditionGoesToTheTop)
{
    const Shown form = window();
    // A delay unlike the others shows that the removal takes the matching row out of ListTime: if
    // another row went, 70 would still be among the delays left.
    SetDelayText(form, 1, QStringLiteral("70"));
    DoubleClickRow(form.List2, 1);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[2]}));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50"}));
    EXPECT_EQ(Count(form.List2), 2);
    EXPECT_EQ(CurrentRow(form.List1), -1);
    EXPECT_EQ(CurrentRow(form.List2), -1);
    EXPECT_EQ(CurrentRow(form.ListTime), -1);
    // The box keeps the delay of the removed row, although neither of the remaining rows has it.
    EXPECT_EQ(form.Text2->text(), QStringLiteral("70"));

    addFromFileList(QStringLiteral("e.gif"));
    // With no current row to follow, e.gif becomes row 0 and the two remaining paths move down by
    // one.
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[4], m_paths[0], m_paths[2]}));
    expectCurrent(0);
}

// Coming back to the window, or tabbing into a list, gives no row the focus mark: the next
// addition after a removal still goes to the top.
TEST_F(FrameListOfThree, FocusAfterARemovalMakesNoRowCurrent)
{
    const Shown form = window();
    DoubleClickRow(form.List2, 1);
    ASSERT_EQ(CurrentRow(form.List1), -1);
    for (QWidget* list : {static_cast<QWidget*>(form.List2), static_cast<QWidget*>(form.ListTime)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // A Qt item view that gains the focus while it has no current index normally makes one
        // current by itself. Here that would put the next addition after that row instead of at
        // the top.
        for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
            // The focus is first moved away, because a widget that already has it gets no focus
            // event and the second reason would test nothing.
            form.Text2->setFocus();
            list->setFocus(reason);
            EXPECT_EQ(CurrentRow(form.List1), -1);
            EXPECT_EQ(CurrentRow(form.List2), -1);
            EXPECT_EQ(CurrentRow(form.ListTime), -1);
        }
    }
    addFromFileList(QStringLiteral("e.gif"));
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[4], m_paths[0], m_paths[2]}));
}

TEST_F(FrameList, DoubleClickBelowTheRowsRemovesNothing)
{
    const Shown form = window();
    addFromFileList(QStringLiteral("a.gif"));
    addFromFileList(QStringLiteral("b.gif"));
    // The point must lie below the last row for the test to mean anything. Two rows end above y
    // 200 as long as each is less than 100 pixels high.
    QTest::mouseDClick(form.List2->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 200));
    EXPECT_EQ(Count(form.List1), 2);
    EXPECT_EQ(Count(form.ListTime), 2);
}

TEST_F(FrameList, ClearEmptiesTheListsAndKeepsTheBoxes)
{
    const Shown form = window();
    addFromFileList(QStringLiteral("a.gif"));
    addFromFileList(QStringLiteral("b.gif"));
    form.Text3->setText(QStringLiteral("9"));
    Trigger(*form, "actionListClear");
    EXPECT_EQ(Count(form.List1), 0);
    EXPECT_EQ(Count(form.List2), 0);
    EXPECT_EQ(Count(form.ListTime), 0);
    EXPECT_EQ(CurrentRow(form.List1), -1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("50"));
    EXPECT_EQ(form.Text3->text(), QStringLiteral("9"));
    // With the lists empty, typing changes the box alone. The 30 then reaches the next frame
    // added, so clearing leaves the box in working order.
    typeDelay(QStringLiteral("30"));
    addFromFileList(QStringLiteral("c.gif"));
    EXPECT_EQ(RowTexts(form.ListTime), QStringList{"30"});
}

// The box's text is judged by the number it reads as, but stored as it stands: 20abc counts as one
// or more and goes into the row with its letters. A text that is refused, such as 0.9, gives the
// row 50 and is replaced by 50 in the box too.
TEST_F(FrameList, AdditionsTakeTheDelayBoxOnlyWhenItReadsAsOneOrMore)
{
    struct Case {
        const char* box;
        const char* expected;
    };
    const Case cases[] = {
        {"0", "50"}, {"0.9", "50"},      {"-3", "50"},     {"", "50"},       {"abc", "50"},
        {"1", "1"},  {"20abc", "20abc"}, {" 7 5", " 7 5"}, {"&H10", "&H10"},
    };
    const Shown form = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Each text is tried with both ways of adding, since the file list and a drop must treat
        // the box alike.
        for (const bool byDrop : {false, true}) {
            // The list is emptied before typing; otherwise the typed text would edit the row left
            // from the previous case, and the new frame would be a second row.
            Trigger(*form, "actionListClear");
            typeDelay(QString::fromLatin1(c.box));
            if (byDrop) {
                dropFiles({m_paths[0]});
            } else {
                addFromFileList(QStringLiteral("a.gif"));
            }
            // Stops here on failure, because the next check reads row 0.
            ASSERT_EQ(Count(form.ListTime), 1);
            EXPECT_EQ(RowText(form.ListTime, 0), QString::fromLatin1(c.expected)) << byDrop;
            EXPECT_EQ(form.Text2->text(), QString::fromLatin1(c.expected));
        }
    }
}

// A drop of several files adds each GIF in the drop's order, as a drop of that one file adds
// it: after the current row, with the delay box's delay. What is not a GIF by its signature is
// left out, and one message names every name left out.
TEST_F(FrameList, DropAddsEveryLocalGifInOrderAndNamesWhatItLeavesOut)
{
    const Shown form = window();
    const QString text = workFile(QStringLiteral("notes.txt"), Bytes{'h', 'i'});
    const QString fake = workFile(QStringLiteral("fake.gif"), Bytes{'h', 'i'});
    const QString renamed = workFile(QStringLiteral("picture.txt"), OnePixelGif());
    // a FIFO with no writer would hold a reader that waits for ever
    const QString fifo = workFolder() + QStringLiteral("/pipe.gif");
    // mkfifo takes a path in the system's file name encoding, hence encodeName. Its byte array is
    // a temporary that lives until the call has returned.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    form.Text3->setText(QStringLiteral("4"));
    // Wanted and unwanted files alternate, so the result shows that the order survives the
    // skipping: of the six, a.gif, b.gif and picture.txt become rows 0 to 2.
    dropFiles({text, m_paths[0], fake, fifo, m_paths[1], renamed});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[1], renamed}))
        << "the signature decides, not the name";
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50", "50"}));
    expectCurrent(2);
    EXPECT_EQ(form.Text3->text(), QStringLiteral("4")) << "a drop does not read the index";
    // Must hold before the checks below, which index the first report.
    ASSERT_EQ(m_dialogs.reports.size(), 1u) << "one message after the drop";
    EXPECT_EQ(m_dialogs.reports[0].icon, MessageReport::Icon::Warning);
    for (const QString& leftOut :
         {text + QStringLiteral(": not a GIF file"), fake + QStringLiteral(": not a GIF file"),
          fifo + QStringLiteral(": it is not a regular file")}) {
        EXPECT_TRUE(m_dialogs.reports[0].text.contains(leftOut)) << m_dialogs.reports[0].text.toStdString();
        EXPECT_TRUE(m_dialogs.reports[0].details.contains(leftOut));
    }

    dropFiles({QStringLiteral("http://example.invalid/x.gif")});
    EXPECT_EQ(Count(form.List1), 3) << "a drop without a local file adds nothing";
    // Makes a.gif current again, so c.gif goes to row 1 and b.gif and picture.txt move down by
    // one.
    ClickRow(form.List2, 0);
    dropFiles({QStringLiteral("http://example.invalid/x.gif"), m_paths[2]});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[2], m_paths[1], renamed}))
        << "what is not a local file is skipped; the rest goes after the current row";
    expectCurrent(1);
    EXPECT_EQ(m_dialogs.reports.size(), 1u) << "a drop that leaves nothing out says nothing";
}

// A dropped folder adds its GIF files in the file list's order, without entering its
// subfolders; a drop of nothing but files that are no GIF adds nothing and says so.
TEST_F(FrameList, ADroppedFolderAddsItsGifsInTheFileListsOrder)
{
    const Shown form = window();
    const QString folder = workFolder() + QStringLiteral("/set");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/deeper")));
    // Written out of order and with mixed case in names and extensions, so neither the order of
    // creation nor a match on lower-case .gif alone would give the expected rows.
    for (const char* name : {"b.gif", "A.gif", "c.GIF", "deeper/d.gif"}) {
        WriteBytes(folder + QLatin1Char('/') + QLatin1String(name), OnePixelGif());
    }
    WriteBytes(folder + QStringLiteral("/readme.txt"), Bytes{'h', 'i'});
    // The expected order is read from the file list itself, so the drop is compared with what the
    // user sees there. The check after it makes sure that the subfolder's d.gif and the text file
    // are not in it.
    form.File1->setFolder(folder);
    const QStringList fileListOrder = RowTexts(form.File1);
    ASSERT_EQ(fileListOrder, (QStringList{"A.gif", "b.gif", "c.GIF"}));

    // A frame already present shows where the folder's files go: they follow row 0 as rows 1 to 3,
    // which makes row 3 current.
    dropFiles({m_paths[0]});
    dropFiles({folder});
    QStringList expected{m_paths[0]};
    for (const QString& name : fileListOrder) {
        expected << folder + QLatin1Char('/') + name;
    }
    EXPECT_EQ(RowTexts(form.List1), expected);
    expectCurrent(3);
    EXPECT_TRUE(m_dialogs.reports.empty()) << "a text file the file list does not show is not named";

    const QString text = workFile(QStringLiteral("notes.txt"), Bytes{'h', 'i'});
    // Neither path can be added: one file has no GIF signature and the other does not exist. Both
    // belong to one drop, so a single report covers them.
    dropFiles({text, workFolder() + QStringLiteral("/gone.gif")});
    EXPECT_EQ(RowTexts(form.List1), expected);
    ASSERT_EQ(m_dialogs.reports.size(), 1u);
    EXPECT_TRUE(m_dialogs.reports[0].details.contains(QStringLiteral("gone.gif")));
    // One undo goes straight back past the folder's drop, so the drop that added nothing left no
    // undo step of its own.
    QTest::keyClick(form.Text2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[0]}) << "the folder's drop was one step";
}

// A drop of a thousand frames lands as one block after the current row: the current row
// moves once, to the last of them, rather than through every row (each move lays the lists
// out anew, which made such a drop take seconds), and one undo takes the whole drop back.
TEST_F(FrameList, ALargeDropMovesTheCurrentRowOnceToItsLastFile)
{
    const Shown form = window();
    dropFiles({m_paths[0], m_paths[1]});
    // With a.gif current the block has to go between the two frames: the thousand files take rows
    // 1 to 1000 and b.gif moves from row 1 to row 1001.
    ClickRow(form.List2, 0);
    QStringList many;
    ASSERT_TRUE(QDir().mkpath(workFolder() + QStringLiteral("/many")));
    for (int i = 0; i < 1000; ++i) {
        // The number is padded to four digits, giving g0000.gif to g0999.gif, so sorting by name
        // and the order of the drop agree.
        many << workFolder() + QStringLiteral("/many/g%1.gif").arg(i, 4, 10, QLatin1Char('0'));
        WriteBytes(many.last(), OnePixelGif());
    }
    // The spies are made after the click above, so they count only the moves that the drop causes.
    // One watches the list of full paths, the other the list on the screen.
    QSignalSpy moves(form.List1->selectionModel(), &QItemSelectionModel::currentChanged);
    QSignalSpy shownMoves(form.List2->selectionModel(), &QItemSelectionModel::currentChanged);
    dropFiles(many);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(shownMoves.count(), 1);
    QStringList expected = QStringList{m_paths[0]} + many + QStringList{m_paths[1]};
    EXPECT_EQ(RowTexts(form.List1), expected);
    EXPECT_EQ(RowTexts(form.ListTime), QStringList(1002, QStringLiteral("50")));
    EXPECT_EQ(Count(form.List2), 1002);
    EXPECT_TRUE(RowText(form.List2, 1).endsWith(QStringLiteral("g0000.gif")));
    EXPECT_TRUE(RowText(form.List2, 1000).endsWith(QStringLiteral("g0999.gif")));
    expectCurrent(1000);

    QTest::keyClick(form.Text2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[1]}));
}

// "file://localhost/..." names a file on this machine as "file:///..." does; a file URL of
// another host names no local file and is skipped.
TEST_F(FrameList, DropTakesLocalhostFileUrlsAndNoOtherHosts)
{
    // Each drop mixes or isolates the two hosts: the first takes a.gif only, the second puts c.gif
    // after it, and the third, with the other host alone, leaves the rows as they were.
    const Shown form = window();
    dropFiles(
        {QStringLiteral("file://localhost") + m_paths[0], QStringLiteral("file://otherhost") + m_paths[1]});
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[0]});
    dropFiles(
        {QStringLiteral("file://otherhost") + m_paths[1], QStringLiteral("file://localhost") + m_paths[2]});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[2]}));
    dropFiles({QStringLiteral("file://otherhost") + m_paths[1]});
    EXPECT_EQ(RowTexts(form.List1), (QStringList{m_paths[0], m_paths[2]}));
}

// A file manager that may move or copy is told the drop was a copy: the file stays where it is.
TEST_F(FrameList, DropIsTakenAsACopyNeverAMove)
{
    const Shown form = window();
    // The events keep only a pointer to this data, so it has to outlive all three of them. One
    // object serves them all.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_paths[0])});
    QWidget* target = form.List2->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::ShiftModifier);
    // Proposes a move, as a file manager may with Shift held, so the checks for a copy show that
    // the list changed the action and did not merely keep a default.
    enter.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::ShiftModifier);
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(RowTexts(form.List1), QStringList{m_paths[0]});

    // A copy is not among the actions offered here, so the list cannot turn the drop into one. It
    // has to leave the event unaccepted and add no row.
    QDropEvent moveOnly(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
    EXPECT_EQ(Count(form.List1), 1) << "a drop that can only move is refused";
}

TEST_F(FrameList, DisplayPathIsShortenedBeyondThirtyCharacters)
{
    const Shown form = window();
    // A folder directly under /tmp keeps the path short: 13 characters for the folder and 6 for
    // /s.gif make 19, below the limit, so List2 must show the path unchanged.
    const QTemporaryDir shortFolder(QStringLiteral("/tmp/lsXXXXXX"));
    ASSERT_TRUE(shortFolder.isValid());
    const QString shortPath = shortFolder.path() + QStringLiteral("/s.gif");
    // The name with its slash is 41 characters long, so the path is over the limit whatever the
    // work folder is called.
    const QString longPath = workFolder() + QStringLiteral("/a-rather-long-file-name-for-the-list.gif");
    WriteBytes(shortPath, OnePixelGif());
    WriteBytes(longPath, OnePixelGif());
    dropFiles({shortPath});
    dropFiles({longPath});
    EXPECT_EQ(RowText(form.List2, 0), shortPath);
    EXPECT_EQ(RowText(form.List1, 1), longPath);
    // List1 still holds the full path; only the text in List2 is cut, and three dots mark the
    // place.
    EXPECT_LE(RowText(form.List2, 1).size(), 31);
    EXPECT_TRUE(RowText(form.List2, 1).contains(QStringLiteral("...")))
        << RowText(form.List2, 1).toStdString();
}

// A path too wide for List2 must not give it a horizontal scroll bar of its own: its rows would
// then scroll apart from ListTime's, and a delay would stand beside another frame's path.
TEST_F(FrameList, DelayRowsStayBesideTheirPathsWhenTheListsScroll)
{
    const Shown form = window();
    const QTemporaryDir folder(QStringLiteral("/tmp/lsXXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString wide = folder.path() + QStringLiteral("/WWWWWWWWWWWWWWWWWWWWW.gif");
    WriteBytes(wide, OnePixelGif());
    // The same file may be added again and again; thirty rows are more than the lists can show, so
    // they have to scroll.
    for (int i = 0; i < 30; ++i) {
        dropFiles({wide});
    }
    // Lets pending layout and scrolling happen first, as the checks below read positions on the
    // screen.
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentRow(form.List1), 29);
    // Two measures of being in step: the same row starts at the same pixel in both lists, and the
    // same row is the first one visible.
    const auto top = [](const QAbstractItemView* list, int row) { return RowRect(list, row).top(); };
    const auto firstShown = [](const QAbstractItemView* list) { return list->indexAt(QPoint(2, 2)).row(); };
    {
        SCOPED_TRACE("the last row made current");
        EXPECT_EQ(top(form.ListTime, 29), top(form.List2, 29));
        EXPECT_EQ(firstShown(form.ListTime), firstShown(form.List2));
    }
    for (QAbstractItemView* moved :
         {static_cast<QAbstractItemView*>(form.List2), static_cast<QAbstractItemView*>(form.ListTime)}) {
        SCOPED_TRACE(moved->objectName().toStdString() + " scrolled by its scroll bar");
        // The two lists get different values, so the second scroll really moves from where the
        // first one left both lists.
        moved->verticalScrollBar()->setValue(moved == form.List2 ? 4 : 9);
        QCoreApplication::processEvents();
        EXPECT_EQ(firstShown(form.ListTime), firstShown(form.List2));
        EXPECT_EQ(top(form.ListTime, 12), top(form.List2, 12));
    }
}

// Shift+click writes before anything is typed: the clicked row 3 holds 40, so rows 1 to 3 all
// become 40 at once. Only the delay list shows the range; List2 selects the clicked row alone.
TEST_F(FrameListOfFour, ShiftClickGivesTheRangeTheClickedRowsDelayAndTypingSetsThemAll)
{
    const Shown form = window();
    const QStringList delays{"10", "20", "30", "40"};
    for (int row = 0; row < 4; ++row) {
        SetDelayText(form, row, delays[row]);
    }

    ClickRow(form.ListTime, 1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("20"));
    EXPECT_EQ(CurrentRow(form.List1), 1);
    ClickRow(form.ListTime, 3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2, 3}));
    EXPECT_EQ(CurrentRow(form.List1), 3);
    EXPECT_EQ(SelectedRows(form.List2), QList<int>{3});
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"10", "40", "40", "40"}));

    QTest::keyClicks(form.Text2, QStringLiteral("8"));
    // A plain 8, not 408 or 840, shows that the click left the box's text selected, so typing
    // replaced it.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"10", "8", "8", "8"}));
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2, 3})) << "rewriting keeps the selection";
}

// In the delay box the moving keys walk the frames: each lands on a frame, which is current,
// selected alone, and whose delay the box shows selected, ready to be typed over.
TEST_F(FrameListOfFour, TheDelayBoxsMovingKeysWalkTheFramesSoDelaysAreTypedDownTheList)
{
    const Shown form = window();
    for (int row = 0; row < 4; ++row) {
        // Delays of 10, 20, 30 and 40 tell the rows apart, so the box's text shows which frame it
        // belongs to.
        SetDelayText(form, row, QString::number(10 * (row + 1)));
    }
    ClickRow(form.List2, 1);
    struct Case {
        Qt::Key key;
        int current;
    };
    // Starting from row 1, the second Up finds row 0 already reached and the third must stay
    // there. Four rows fit on one page, so Page Down goes to the last row and Page Up to the
    // first.
    const Case cases[] = {{Qt::Key_Down, 2}, {Qt::Key_Up, 1},   {Qt::Key_Up, 0},       {Qt::Key_Up, 0},
                          {Qt::Key_End, 3},  {Qt::Key_Home, 0}, {Qt::Key_PageDown, 3}, {Qt::Key_PageUp, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        QTest::keyClick(form.Text2, c.key);
        expectCurrent(c.current);
    }
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"10", "20", "30", "40"})) << "moving writes nothing";

    // typing down the list: a delay, Down, a delay
    QTest::keyClicks(form.Text2, QStringLiteral("5"));
    QTest::keyClick(form.Text2, Qt::Key_Down);
    QTest::keyClicks(form.Text2, QStringLiteral("6"));
    QTest::keyClick(form.Text2, Qt::Key_Down);
    // The walk ended on row 0, so 5 went there and 6 to row 1. The last Down only moved to row 2,
    // which keeps its 30.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"5", "6", "30", "40"}));
    expectCurrent(2);
}

// Shift with a moving key extends the delay rows from the current frame, as Shift+click does:
// the range takes the new current frame's delay, and typing then sets them all.
TEST_F(FrameListOfFour, ShiftWithAMovingKeyInTheDelayBoxExtendsTheSelection)
{
    const Shown form = window();
    for (int row = 0; row < 4; ++row) {
        SetDelayText(form, row, QString::number(10 * (row + 1)));
    }
    ClickRow(form.List2, 1);
    QTest::keyClick(form.Text2, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2}));
    EXPECT_EQ(CurrentRow(form.List1), 2);
    // Row 1 takes the 30 of row 2, which has just become current; rows 0 and 3 are outside the
    // range and keep their delays.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"10", "30", "30", "40"}));
    // The range still starts at row 1, so End adds row 3 to it, and its 40 replaces the 30 in rows
    // 1 and 2.
    QTest::keyClick(form.Text2, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2, 3}));
    EXPECT_EQ(form.Text2->text(), QStringLiteral("40"));
    EXPECT_EQ(form.Text2->selectedText(), QStringLiteral("40"));
    EXPECT_EQ(QApplication::focusWidget(), form.Text2);
    QTest::keyClicks(form.Text2, QStringLiteral("8"));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"10", "8", "8", "8"}));
}

// Ctrl+A in the delay box selects every frame and leaves the box's text, selected; typing
// then gives every frame that delay. With no frames the keys are the box's own.
TEST_F(FrameList, CtrlAInTheDelayBoxSelectsEveryFrame)
{
    const Shown form = openWindow();
    form.Text2->setFocus();
    form.Text2->setText(QStringLiteral("70"));
    // Puts the cursor inside the text with nothing selected, so the selection checked next must
    // come from Ctrl+A.
    form.Text2->setCursorPosition(1);
    QTest::keyClick(form.Text2, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("70"));
    EXPECT_EQ(form.Text2->selectedText(), QStringLiteral("70")) << "with no frames the box selects its text";
    QTest::keyClick(form.Text2, Qt::Key_Home);
    EXPECT_EQ(form.Text2->cursorPosition(), 0) << "and Home is the box's own";
    EXPECT_EQ(Count(form.ListTime), 0);

    // The box still holds 70, so all three frames start with that delay. Row 0 is then set to 11
    // to show whether selecting writes anything.
    dropFiles(m_paths.mid(0, 3));
    SetDelayText(form, 0, QStringLiteral("11"));
    ClickRow(form.List2, 1);
    QTest::keyClick(form.Text2, Qt::Key_A, Qt::ControlModifier);
    // Unlike extending with Shift, this spreads no delay: row 1 stays current with its 70, and row
    // 0 keeps its 11 until something is typed.
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{0, 1, 2}));
    EXPECT_EQ(CurrentRow(form.List1), 1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("70"));
    EXPECT_EQ(form.Text2->selectedText(), QStringLiteral("70"));
    EXPECT_EQ(RowText(form.ListTime, 0), QStringLiteral("11")) << "selecting writes nothing";
    QTest::keyClicks(form.Text2, QStringLiteral("9"));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"9", "9", "9"}));
}

// The box shows 50 from row 0, and row 2 holds 50 as well, so the Shift+click does not change its
// text. A QLineEdit reports no change for equal text, so a write that waited for that signal would
// leave 99 in row 1.
TEST_F(FrameListOfThree, WideningTheSelectionWritesEvenWhenTheBoxAlreadyShowsThatDelay)
{
    const Shown form = window();
    SetDelayText(form, 1, QStringLiteral("99"));
    ClickRow(form.ListTime, 0);
    ClickRow(form.ListTime, 2, Qt::ShiftModifier);
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "50", "50"}));
}

TEST_F(FrameListOfFour, CtrlClickAddsAndTakesSingleRows)
{
    const Shown form = window();
    const QStringList delays{"10", "20", "30", "40"};
    for (int row = 0; row < 4; ++row) {
        SetDelayText(form, row, delays[row]);
    }

    ClickRow(form.ListTime, 0);
    ClickRow(form.ListTime, 2, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{0, 2}));
    // Row 0 takes the 30 of the clicked row 2, while row 1 between them is not selected and keeps
    // its 20.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"30", "20", "30", "40"}));
    EXPECT_EQ(CurrentRow(form.List1), 2);

    // Ctrl+click on a selected row takes it out; the focus mark stays on it
    ClickRow(form.ListTime, 0, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), QList<int>{2});
    EXPECT_EQ(CurrentRow(form.List1), 0);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("30"));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"30", "20", "30", "40"}));
}

// Shift+click and Shift+arrow extend from the focus mark, wherever the program last put it:
// after a path click, and after an insertion above it.
TEST_F(FrameListOfFour, ShiftExtendsFromTheRowTheProgramMadeCurrent)
{
    const Shown form = window();
    // Leaves an earlier position in the delay list. If Shift+click still extended from row 3 after
    // the path click on row 0, it would select rows 1 to 3 instead of 0 and 1.
    ClickRow(form.ListTime, 3);
    ClickRow(form.List2, 0);
    ClickRow(form.ListTime, 1, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{0, 1}));
    EXPECT_EQ(CurrentRow(form.List1), 1);

    ClickRow(form.ListTime, 2, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{0, 1, 2})) << "the anchor stays where it was";

    ClickRow(form.List2, 1);
    addFromFileList(QStringLiteral("e.gif")); // row 2 is now current, the earlier rows moved down
    ClickRow(form.ListTime, 4, Qt::ShiftModifier);
    // The insertion made row 2 current. Extending from the path clicked before it, row 1, would
    // have taken that row in too.
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{2, 3, 4}));

    ClickRow(form.List2, 1);
    form.ListTime->setFocus();
    QTest::keyClick(form.ListTime, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2}));
    EXPECT_EQ(CurrentRow(form.List1), 2);
    EXPECT_EQ(SelectedRows(form.List2), QList<int>{2});
}

// A click in the empty part of a list below its rows, or with another button than the left,
// leaves every selection as it was.
TEST_F(FrameListOfThree, ClicksThatSelectNothingKeepTheListsInStep)
{
    const Shown form = window();
    ClickRow(form.ListTime, 0);
    // Sets up a state in which the lists rightly differ: two delay rows are selected but only row
    // 1 in List2, so a click that wrongly brought them into line would show.
    ClickRow(form.ListTime, 1, Qt::ShiftModifier);
    struct Click {
        Qt::MouseButton button;
        int row; // -1: below the rows
    };
    for (QAbstractItemView* list :
         {static_cast<QAbstractItemView*>(form.ListTime), static_cast<QAbstractItemView*>(form.List2)}) {
        for (const Click click :
             {Click{Qt::LeftButton, -1}, Click{Qt::RightButton, 2}, Click{Qt::MiddleButton, 0}}) {
            SCOPED_TRACE(list->objectName().toStdString() + " row " + std::to_string(click.row));
            // Row -1 has no rectangle to aim at, so a fixed point below the three rows stands for
            // the empty part.
            const QPoint place = click.row < 0 ? QPoint(5, 200) : RowRect(list, click.row).center();
            QTest::mouseClick(list->viewport(), click.button, Qt::NoModifier, place);
            EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{0, 1}));
            EXPECT_EQ(SelectedRows(form.List2), QList<int>{1});
            EXPECT_EQ(CurrentRow(form.List2), 1);
            EXPECT_EQ(CurrentRow(form.ListTime), 1);
            EXPECT_EQ(CurrentRow(form.List1), 1);
        }
    }
}

TEST_F(FrameListOfThree, PathRowClickSelectsItsDelayRowAlone)
{
    const Shown form = window();
    SetDelayText(form, 0, QStringLiteral("15"));
    ClickRow(form.ListTime, 1);
    ClickRow(form.ListTime, 2, Qt::ShiftModifier);
    ClickRow(form.List2, 0);
    expectCurrent(0);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("15"));

    // clicking the row that is already current still gathers the delay rows back to it
    ClickRow(form.ListTime, 2, Qt::ShiftModifier);
    // The Shift+click already made row 2 current in every list, so this click changes no current
    // row. The delay rows 0 to 2 must shrink to row 2 all the same, which handling tied only to a
    // change of the current row would miss.
    ClickRow(form.List2, 2);
    ClickRow(form.List2, 2);
    expectCurrent(2);
}

TEST_F(FrameListOfThree, KeyboardMovesRunTheirClickHandling)
{
    const Shown form = window();
    SetDelayText(form, 0, QStringLiteral("11"));
    SetDelayText(form, 1, QStringLiteral("22"));

    form.List2->setFocus();
    QTest::keyClick(form.List2, Qt::Key_Up);
    expectCurrent(1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("22"));

    // The move in List2 handed the focus to the delay box, as expectCurrent has just checked, so
    // the delay list needs it back before its own key.
    form.ListTime->setFocus();
    QTest::keyClick(form.ListTime, Qt::Key_Up);
    EXPECT_EQ(CurrentRow(form.List1), 0);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("11"));
}

// The program moving a list's current row runs the handling of a click on that row.
TEST_F(FrameListOfThree, ProgramChangesToTheCurrentRowRunTheirClickHandling)
{
    const Shown form = window();
    SetDelayText(form, 0, QStringLiteral("11"));
    SetDelayText(form, 1, QStringLiteral("22"));

    // The two lists are moved in different ways, here through the view and below through the
    // selection model, and both must bring the other lists and the box along.
    form.List2->setCurrentIndex(form.List2->model()->index(1, 0));
    expectCurrent(1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("22"));

    form.ListTime->selectionModel()->setCurrentIndex(form.ListTime->model()->index(0, 0),
                                                     QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(CurrentRow(form.List1), 0);
    EXPECT_EQ(SelectedRows(form.List2), QList<int>{0});
    EXPECT_EQ(form.Text2->text(), QStringLiteral("11"));
    // Moving the current row only reads delays into the box; the values set at the start are all
    // still in place.
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"11", "22", "50"}));
}

TEST_F(FrameList, ProgramChangesToTheDelayBoxRunTheDelayEdit)
{
    const Shown form = window();
    form.Text2->setText(QStringLiteral("12"));
    EXPECT_EQ(Count(form.ListTime), 0) << "an edit with no rows changes nothing";
    addFromFileList(QStringLiteral("a.gif"));
    addFromFileList(QStringLiteral("b.gif"));
    // Setting the text edits the current row, b.gif, and leaves a.gif at 12. The rule that a delay
    // must read as one or more applies when a frame is added, not to an edit, so x5 is stored.
    form.Text2->setText(QStringLiteral("x5"));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"12", "x5"})) << "stored exactly as typed";
}

TEST_F(FrameList, FileListAdditionShowsTheFilesTransparentIndex)
{
    workFile(QStringLiteral("t15.gif"), OnePixelGif(15));
    workFile(QStringLiteral("broken.gif"), Bytes{'G', 'I', 'F', '8'});
    const Shown form = window();
    struct Case {
        const char* file;
        const char* text3;
    };
    // t15.gif comes twice with another file between, so the box has to follow each addition and
    // cannot pass by keeping an earlier index.
    const Case cases[] = {{"t15.gif", "15"}, {"a.gif", ""}, {"t15.gif", "15"}, {"broken.gif", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        addFromFileList(QString::fromLatin1(c.file));
        EXPECT_EQ(form.Text3->text(), QString::fromLatin1(c.text3));
    }
    EXPECT_EQ(Count(form.List1), 4) << "a file that cannot be split stays in the list";
}

TEST_F(FrameList, OpenDialogAddsWithDelayHundredAndPutsTheFileNameBack)
{
    const Shown form = window();
    const QString sub = workFolder() + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString chosen = sub + QStringLiteral("/x.gif");
    // The file carries the transparent index 3, so the box for the index would show 3 if this way
    // of adding read it.
    WriteBytes(chosen, OnePixelGif(3));
    form.Dialog1->setFileName(QStringLiteral("/somewhere/last.gif"));
    // The box holds a valid 30, yet the frame must get 100: the open dialog does not take its
    // delay from the box. The box then shows 100, as for any frame made current.
    typeDelay(QStringLiteral("30"));
    // The answer has to be queued before the action is triggered, because the dialog is answered
    // during that call.
    m_dialogs.openAnswers.push_back(QStringList{chosen});
    Trigger(*form, "actionOpen");

    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.openRequests[0].fileName, QStringLiteral("/somewhere/last.gif"));
    EXPECT_EQ(m_dialogs.openRequests[0].title, QStringLiteral("Loopsmith: Add GIF files as frames"));
    EXPECT_EQ(RowTexts(form.List1), QStringList{chosen});
    EXPECT_EQ(RowTexts(form.ListTime), QStringList{"100"});
    expectCurrent(0);
    EXPECT_EQ(form.Text3->text(), QStringLiteral("0")) << "only the file list reads the index";
    EXPECT_EQ(form.Dialog1->fileName(), QStringLiteral("/somewhere/last.gif"));
}

TEST_F(FrameList, OpenDialogCancelOrAMissingFileAddsNothing)
{
    const Shown form = window();
    // Stands for a cancelled dialog: the answer holds one empty file name.
    m_dialogs.openAnswers.push_back(QStringList{QString()});
    Trigger(*form, "actionOpen");
    EXPECT_EQ(Count(form.List1), 0);
    EXPECT_EQ(form.Dialog1->fileName(), QString());

    const QString missing = workFolder() + QStringLiteral("/gone.gif");
    m_dialogs.openAnswers.push_back(QStringList{missing});
    Trigger(*form, "actionOpen");
    EXPECT_EQ(Count(form.List1), 0);
    // Differs from a successful addition, after which the dialog gets its earlier file name back.
    EXPECT_EQ(form.Dialog1->fileName(), missing) << "a failure after the dialog keeps its choice";
}

} // namespace
} // namespace loopsmith::test
