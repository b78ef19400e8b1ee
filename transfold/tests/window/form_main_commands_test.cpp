// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <unistd.h>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "transfold/app/click_widgets.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/tests/core/animation_decoding.h"
#include "transfold/tests/window/scoped_environment_variable.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Drives the main window through its buttons and File menu and checks the bitmaps, PNG files and
// animations that result, with each message text. The window's messages, dialog answers, opened
// documents and started processes go through recorders of the fixture (m_messages, m_dialogs,
// m_documents, m_processes), so a test queues an answer before the command and reads the record
// after it. Most window tests draw first, because saving and exporting work on the last Draw. The
// tests of WatchedProcessStarter and DesktopDocumentOpener use no window and run real shell
// scripts instead, waiting in the event loop for the callbacks.
const QString kSaved = QStringLiteral("/fade**.bmp  に保存しました。");

// Helpers for the tests that save, export or open the frames folder. FormMainConvert builds on
// them and adds a converter, so a helper changed here changes the BMP to PNG tests too.
class FormMainCommands : public WindowTest {
protected:
    // Gives the path only and makes no folder. A test that puts files there before the first save
    // has to call mkpath itself, and several tests rely on the folder's absence until then.
    QString AniBase() const { return programFolder() + "/AniBase"; }
    // Counts folders as well as files, and any ending after "fade", so a stray fade01.png or a
    // folder named fade03.bmp shows up in the comparison. A missing folder gives an empty list.
    QStringList Saved() const
    {
        return QDir(AniBase()).entryList({"fade*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }
    // Replaces what the file held, and needs its folder to exist. A failed ASSERT leaves this
    // helper only, not the calling test. The default "old" is the mark that later checks look for
    // through Contents() to prove that a file was not rewritten.
    void Touch(const QString& path, const QByteArray& bytes = "old")
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing or unreadable file gives the same empty array as an empty one. Comparing with
    // "old" therefore proves at once that the file is still there and that its bytes are
    // unchanged.
    QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Save() { QTest::mouseClick(w().Command2, Qt::LeftButton); }
    // As a user does: a click on File in the menu bar opens the menu, a click on the entry chooses
    // it. A disabled entry does nothing; Escape then closes the menu.
    void ChooseFromFileMenu(QAction* entry)
    {
        // actionGeometry() gives a rectangle in the bar's own coordinates, which is what
        // mouseClick() expects, so nothing has to be mapped to the screen.
        QMenuBar* bar = win().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(w().mnfile->menuAction()).center());
        // The entries have their place only once the menu is laid out, so the geometry is asked
        // for after the menu shows. As in Touch(), a failed ASSERT returns from this helper and
        // the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w().mnfile->isVisible(); }, 2000)) << "the File menu opens";
        const QRect place = w().mnfile->actionGeometry(entry);
        ASSERT_TRUE(place.isValid()) << entry->text().toStdString();
        QTest::mouseClick(w().mnfile, Qt::LeftButton, Qt::NoModifier, place.center());
        // An enabled entry closes the menu by itself when it is chosen, so a menu that is still
        // open here means the entry was disabled. Left open, the popup would take the mouse clicks
        // meant for the next step.
        if (w().mnfile->isVisible()) {
            QTest::keyClick(w().mnfile, Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w().mnfile->isVisible(); }, 2000));
    }
    // Unlike Saved(), this takes plain files ending in .bmp only. A folder named fade03.bmp or an
    // old fade01.png does not add to the number of frames found.
    QStringList BitmapsIn(const QString& folder) const
    {
        return QDir(folder).entryList({"fade*.bmp"}, QDir::Files, QDir::Name);
    }
};

TEST_F(FormMainCommands, SaveWritesOneBitmapPerFrameAndSaysWhere)
{
    ClickDraw();
    Save();
    // The exact list also fixes the numbering: it starts at 1 with two digits, while the frames in
    // memory start at 0. Being fatal, it keeps the loop below from comparing files that are not
    // there.
    ASSERT_EQ(Saved(), (QStringList{"fade01.bmp", "fade02.bmp", "fade03.bmp", "fade04.bmp", "fade05.bmp",
                                    "fade06.bmp"}));
    for (int k = 0; k < 6; ++k) {
        // The arguments of arg() are the value, a width of 2, base 10 and the fill '0', so k = 0
        // gives /fade01.bmp and k = 5 gives /fade06.bmp.
        const QImage file(AniBase() + QString("/fade%1.bmp").arg(k + 1, 2, 10, QChar('0')), "BMP");
        EXPECT_EQ(Pixels(file), Pixels(studio().AniImage()[k].image())) << k;
    }
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], programFolder() + "/AniBase\r\n" + kSaved + "\r\n6 files written");
}

// The third line counts the files of this save, whatever the folder held before.
TEST_F(FormMainCommands, SaveMessageCountsTheFilesWritten)
{
    // The longer effect comes first, so nine files already lie in the folder when the save of five
    // frames runs and has to report 5.
    for (const auto& [effect, files] : {std::pair{0, 9}, std::pair{3, 5}}) {
        SCOPED_TRACE(effect);
        m_messages.shown.clear();
        w().Combo1->setCurrentIndex(effect);
        ClickDraw();
        Save();
        ASSERT_EQ(m_messages.shown.size(), 1);
        // Checking the end of the message also rules out anything after the count, such as a list
        // of files left in place or the note that the frames were drawn again.
        EXPECT_TRUE(m_messages.shown[0].endsWith(QString("\r\n%1 files written").arg(files)))
            << m_messages.shown[0].toStdString();
    }
}

// SAVE into a folder that holds older fade files but no record of ours takes none of them away,
// and its message names them; the next SAVE, with the record there, takes away its own extra frames.
TEST_F(FormMainCommands, SaveLeavesFadeFilesItDidNotWriteAndSaysWhich)
{
    ASSERT_TRUE(QDir().mkpath(AniBase()));
    // Neither name is one that nine frames would write: fade10.bmp lies just beyond fade09.bmp,
    // and fade01.png shares its number with a frame but not its ending. Both match "fade*", so a
    // clean-up by pattern alone would take them.
    for (const char* name : {"fade10.bmp", "fade01.png"}) {
        QFile f(AniBase() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("the user's own"), 14);
    }
    w().Combo1->setCurrentIndex(0); // 9 frames
    ClickDraw();
    Save();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].startsWith(AniBase() + "\r\n" + kSaved + "\r\n9 files written\r\n\r\n"))
        << m_messages.shown[0].toStdString();
    EXPECT_TRUE(m_messages.shown[0].contains("holds no record")) << m_messages.shown[0].toStdString();
    // The names come sorted, fade01.png before fade10.bmp, although they were made in the other
    // order.
    EXPECT_TRUE(m_messages.shown[0].endsWith(": fade01.png, fade10.bmp"))
        << m_messages.shown[0].toStdString();
    EXPECT_TRUE(QFile::exists(AniBase() + "/fade01.png"));

    w().Combo1->setCurrentIndex(3); // 5 frames
    ClickDraw();
    Save();
    ASSERT_EQ(m_messages.shown.size(), 2);
    // The whole text is compared here, so the second message must not name the foreign files again
    // although they are still in the folder.
    EXPECT_EQ(m_messages.shown[1], AniBase() + "\r\n" + kSaved + "\r\n5 files written");
    // Of the nine bitmaps saved before, fade06 to fade09 go, because the record lists them.
    // fade10.bmp has a higher number still but is not in the record, so it stays.
    EXPECT_EQ(BitmapsIn(AniBase()), (QStringList{"fade01.bmp", "fade02.bmp", "fade03.bmp", "fade04.bmp",
                                                 "fade05.bmp", "fade10.bmp"}));
    EXPECT_TRUE(QFile::exists(AniBase() + "/fade01.png"));
}

// Save Frames To… saves into the chosen folder at once, and from then on, for this run, SAVE,
// the next Save Frames To… and Open Frames Folder use that folder; AniBase is never made.
TEST_F(FormMainCommands, SaveFramesToMakesTheChosenFolderTheFramesFolderForThisRun)
{
    EXPECT_FALSE(w().mnsaveto->isEnabled());
    ChooseFromFileMenu(w().mnsaveto);
    EXPECT_TRUE(m_dialogs.asked.isEmpty()) << "disabled before a Draw";
    ClickDraw();
    ASSERT_TRUE(w().mnsaveto->isEnabled());

    // A null string is the answer of a cancelled dialog. The dialog is still recorded in asked,
    // which the count further down depends on.
    m_dialogs.answers = {QString()}; // cancelled
    ChooseFromFileMenu(w().mnsaveto);
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_FALSE(QDir(AniBase()).exists());

    const QString chosen = scratch() + "/banner";
    ASSERT_TRUE(QDir().mkpath(chosen));
    m_dialogs.answers = {chosen};
    ChooseFromFileMenu(w().mnsaveto);
    EXPECT_EQ(BitmapsIn(chosen).size(), 6);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], chosen + "\r\n" + kSaved + "\r\n6 files written");

    w().Combo1->setCurrentIndex(0); // 9 frames
    ClickDraw();
    Save();
    // This save has more frames than the six already in the folder, so fade07 to fade09 can only
    // come from SAVE writing to the chosen folder.
    EXPECT_EQ(BitmapsIn(chosen).size(), 9);
    EXPECT_EQ(Pixels(QImage(chosen + "/fade09.bmp", "BMP")), Pixels(studio().AniImage()[8].image()));
    ASSERT_EQ(m_messages.shown.size(), 2);
    EXPECT_EQ(m_messages.shown[1], chosen + "\r\n" + kSaved + "\r\n9 files written");

    ChooseFromFileMenu(w().mnsaveto); // no answer queued: cancelled
    Save();
    EXPECT_TRUE(m_messages.shown.last().startsWith(chosen + "\r\n")) << "a cancel changes nothing";
    // The three are the cancelled dialog, the one answered with the chosen folder and the last
    // cancelled one; the click on the disabled entry asked nothing. The second still starts in
    // AniBase because the cancel before it moved nothing, and the third starts in the folder
    // chosen by then.
    ASSERT_EQ(m_dialogs.asked.size(), 3);
    EXPECT_EQ(m_dialogs.asked[0].title, "Save Frames To");
    EXPECT_EQ(m_dialogs.asked[0].start, AniBase());
    EXPECT_EQ(m_dialogs.asked[1].start, AniBase());
    EXPECT_EQ(m_dialogs.asked[2].start, chosen);

    ChooseFromFileMenu(w().mnframesfolder);
    EXPECT_EQ(m_documents.opened, QStringList{chosen});
    EXPECT_FALSE(QDir(AniBase()).exists()) << "AniBase is not made";
}

// Only a complete save moves the frames folder: a chosen folder whose frame cannot be written is
// named in the message, and SAVE and the next dialog keep the folder they had.
TEST_F(FormMainCommands, SaveFramesToThatFailsLeavesTheFramesFolderAsItWas)
{
    ClickDraw();
    const QString chosen = scratch() + "/banner";
    // A folder cannot be replaced by a file of the same name, so the third frame fails whatever
    // the permissions are, even for root.
    ASSERT_TRUE(QDir().mkpath(chosen + "/fade03.bmp")); // a folder where a frame should go
    m_dialogs.answers = {chosen};
    ChooseFromFileMenu(w().mnsaveto);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].contains(chosen + "/fade03.bmp")) << m_messages.shown[0].toStdString();
    EXPECT_FALSE(m_messages.shown[0].contains(kSaved));
    // Hidden entries are listed as well, so a temporary file left behind would be seen. fade01.bmp
    // and fade02.bmp must be absent too, although they come before the frame that fails.
    EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"fade03.bmp"})
        << "nothing written beside it";

    Save();
    ASSERT_EQ(m_messages.shown.size(), 2);
    // AniBase is first made by this save. Its six files show that the failed attempt left the Draw
    // usable as well as the folder.
    EXPECT_EQ(m_messages.shown[1], AniBase() + "\r\n" + kSaved + "\r\n6 files written");
    ChooseFromFileMenu(w().mnsaveto); // cancelled
    ASSERT_EQ(m_dialogs.asked.size(), 2);
    EXPECT_EQ(m_dialogs.asked[1].start, AniBase());
}

// The chosen folder holds for one run only: a new start saves into AniBase again.
TEST_F(FormMainCommands, TheChosenFolderIsNotKeptForTheNextRun)
{
    ClickDraw();
    const QString chosen = scratch() + "/banner";
    ASSERT_TRUE(QDir().mkpath(chosen));
    m_dialogs.answers = {chosen};
    ChooseFromFileMenu(w().mnsaveto);
    // Makes sure the chosen folder really was in force before the new start; otherwise the checks
    // on AniBase below would pass without proving anything.
    ASSERT_EQ(BitmapsIn(chosen).size(), 6);

    Open();
    ClickDraw();
    Save();
    EXPECT_EQ(Saved().size(), 6);
    EXPECT_EQ(m_messages.shown.last(), AniBase() + "\r\n" + kSaved + "\r\n6 files written");
    ChooseFromFileMenu(w().mnsaveto); // cancelled
    // The dialog's start folder is checked as well as the save, since both have to forget the
    // chosen folder.
    EXPECT_EQ(m_dialogs.asked.last().start, AniBase());
}

// The last Draw as one looping animation, its kind by the chosen name's extension; every frame
// decodes as the frame SAVE writes.
TEST_F(FormMainCommands, ExportAnimationWritesTheLastDrawAsGifOrWebp)
{
    EXPECT_FALSE(w().mnexport->isEnabled());
    ClickDraw();
    ASSERT_TRUE(w().mnexport->isEnabled());
    const int width = studio().Master(0).width();
    const int height = studio().Master(0).height();
    const std::vector<Picture> frames = studio().lastDrawAsDrawn();
    ASSERT_EQ(frames.size(), 6u);
    // The upper-case ending shows that the kind is found without regard to case. The path is used
    // as it was typed, and the message repeats it with WEBP in capitals.
    for (const char* name : {"banner.gif", "banner.WEBP"}) {
        SCOPED_TRACE(name);
        m_messages.shown.clear();
        const QString path = scratch() + "/" + name;
        m_dialogs.answers = {path};
        w().mnexport->trigger();
        ASSERT_EQ(m_messages.shown.size(), 1);
        EXPECT_EQ(m_messages.shown[0],
                  path + QString("\r\n6 frames of %1 x %2, looping").arg(width).arg(height));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The decoder is chosen from the name just as the export chooses its format. A GIF written
        // under the .WEBP name would thus fail to decode rather than pass unnoticed.
        const bool webp = QString(name).endsWith("WEBP");
        const test::DecodedAnimation decoded =
            webp ? test::DecodeWebP(file.readAll()) : test::DecodeGif(file.readAll());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.loopCount, 0) << "loops for ever";
        ASSERT_EQ(decoded.frames.size(), frames.size());
        // There is one delay per frame: the first and the last of the six are held twenty times as
        // long as the four between them. A change to the preview's timing has to be made in this
        // list too.
        EXPECT_EQ(decoded.delays, (std::vector<int>{200, 10, 10, 10, 10, 200})) << "the preview's timing";
        for (std::size_t k = 0; k < frames.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(decoded.frames[k].size(), QSize(width, height));
            if (webp) {
                // The WebP frames must match to the pixel. A GIF frame has at most 256 colours, so
                // the other branch asks for closeness instead, at least 40 dB of peak
                // signal-to-noise ratio.
                EXPECT_EQ(decoded.frames[k], Pixels(frames[k].image())) << "lossless";
            } else {
                EXPECT_GE(test::Psnr(decoded.frames[k], Pixels(frames[k].image())), 40.0);
            }
        }
    }
    ASSERT_EQ(m_dialogs.asked.size(), 2);
    EXPECT_EQ(m_dialogs.asked[0].start, programFolder() + "/transfold.gif");
    // The second dialog offers the .gif name although a WebP is chosen in it next: the start is
    // the last path taken, not one fitted to a format.
    EXPECT_EQ(m_dialogs.asked[1].start, scratch() + "/banner.gif") << "the last name chosen";
    EXPECT_TRUE(m_dialogs.asked[0].filter.contains("*.gif"));
    EXPECT_TRUE(m_dialogs.asked[0].filter.contains("*.webp"));
}

// The export folder the program was given (the user's Pictures folder for an installed program)
// is where the first export's dialog starts; the name chosen there is where the next one starts.
TEST_F(FormMainCommands, ExportStartsInTheExportFolderGiven)
{
    // Set before Open(), so that the window opened there is given this folder. The folder itself
    // is not made, which shows that the dialog's start path does not depend on its existence.
    m_exportFolder = scratch() + "/Pictures";
    Open();
    ClickDraw();
    const QString chosen = scratch() + "/banner.webp";
    m_dialogs.answers = {chosen};
    w().mnexport->trigger();
    // The queue of answers is empty by now, which counts as a cancel, but the dialog's start is
    // recorded all the same.
    w().mnexport->trigger(); // cancelled
    ASSERT_EQ(m_dialogs.asked.size(), 2);
    EXPECT_EQ(m_dialogs.asked[0].start, scratch() + "/Pictures/transfold.gif");
    EXPECT_EQ(m_dialogs.asked[1].start, chosen);
}

// A width or an effect chosen after the Draw is drawn again before the animation is written: every
// frame at the new width, as the thumbnails and the preview show it, never padded or cut.
TEST_F(FormMainCommands, ExportAfterAWidthChangeDrawsAgainAtTheNewWidth)
{
    ClickDraw();                    // 6 frames at 360
    w().Combo1->setCurrentIndex(0); // maxstep 8, no new Draw
    // 400 is wider than the drawn 360 and 200 is narrower, so padding and cutting would each show
    // in one of the passes. In the first pass the effect has changed as well; in the second only
    // the width has.
    for (const int width : {400, 200}) {
        SCOPED_TRACE(width);
        w().HScroll1->setValue(width);
        ASSERT_EQ(studio().Master(0).width(), width);
        m_messages.shown.clear();
        const QString path = scratch() + QString("/banner%1.webp").arg(width);
        m_dialogs.answers = {path};
        w().mnexport->trigger();
        ASSERT_EQ(m_messages.shown.size(), 1);
        // The count is 9 because maxstep is 8 and a sequence has maxstep + 1 frames; the last Draw
        // had only 6. The start of the message is enough here, as the full wording of the note is
        // compared in the test for SAVE and Export.
        EXPECT_TRUE(m_messages.shown[0].startsWith(
            path + QString("\r\n9 frames of %1 x %2, looping\r\nDrawn again first")
                       .arg(width)
                       .arg(studio().Master(0).height())))
            << m_messages.shown[0].toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const test::DecodedAnimation decoded = test::DecodeWebP(file.readAll());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        ASSERT_EQ(decoded.frames.size(), 9u);
        for (std::size_t k = 0; k < 9; ++k) {
            // WebP is lossless here, so the file can be compared with the thumbnails pixel by
            // pixel, which shows that the new drawing reached the window and not just the file.
            EXPECT_EQ(decoded.frames[k], Pixels(w().AniImage[k]->picture().image())) << k;
        }
    }
}

TEST_F(FormMainCommands, ExportAnimationRefusesOtherNamesAndSaysWhyAWriteFailed)
{
    ClickDraw();
    struct Case {
        const char* name;
        QString answer;
        QString says; // a part of the message; empty: no message
    };
    // In banner.v2 the text after the last dot is "v2", so it is refused as an unknown ending
    // rather than completed with .gif. The last case has a good name and fails only at the
    // writing, so its message has to name the folder.
    const Case cases[] = {
        {"cancelled", QString(), QString()},
        {"not an animation's name", scratch() + "/banner.png", ".gif or .webp"},
        {"another ending after the last dot", scratch() + "/banner.v2", ".gif or .webp"},
        {"a folder that does not exist", scratch() + "/missing/banner.gif", scratch() + "/missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.shown.clear();
        m_dialogs.answers = {c.answer};
        w().mnexport->trigger();
        if (c.says.isEmpty()) {
            EXPECT_TRUE(m_messages.shown.isEmpty());
        } else {
            ASSERT_EQ(m_messages.shown.size(), 1);
            EXPECT_TRUE(m_messages.shown[0].contains(c.says)) << m_messages.shown[0].toStdString();
        }
        // A cancel gives no path to look for, so only the cases with an answer are checked for a
        // file.
        if (!c.answer.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.answer));
        }
    }
    // Covers what the single paths cannot: a temporary file under another name, or a folder
    // "missing" made on the way.
    EXPECT_EQ(QDir(scratch()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{})
        << "nothing left behind";
}

TEST_F(FormMainCommands, OpenFramesFolderHandsAniBaseToTheDesktopOnceItExists)
{
    // No save has been made yet, so there is no folder to show. The command says so, starting with
    // the path, instead of passing a missing folder to the desktop.
    w().mnframesfolder->trigger();
    EXPECT_TRUE(m_documents.opened.isEmpty());
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].startsWith(AniBase())) << m_messages.shown[0].toStdString();

    ClickDraw();
    Save();
    m_messages.shown.clear();
    w().mnframesfolder->trigger();
    EXPECT_EQ(m_documents.opened, QStringList{AniBase()});
    EXPECT_TRUE(m_messages.shown.isEmpty());

    // From here the recorder refuses to open anything. This is the failure known at once; the test
    // below covers the one that is reported later.
    m_documents.opens = false;
    w().mnframesfolder->trigger();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].startsWith(AniBase() + ": ")) << m_messages.shown[0].toStdString();
}

// The desktop may take the folder and only then find nothing to show it with (xdg-open without a
// file manager); its words reach the user then. Help's page stays as quiet as before.
TEST_F(FormMainCommands, OpenFramesFolderSaysWhenTheDesktopFailsLaterHelpDoesNot)
{
    ClickDraw();
    Save();
    m_messages.shown.clear();
    w().mnframesfolder->trigger();
    ASSERT_EQ(m_documents.failures.size(), 1);
    EXPECT_TRUE(m_messages.shown.isEmpty()) << "nothing said before the desktop answers";
    ASSERT_TRUE(m_documents.failures[0]);
    // Plays the desktop's late answer by calling the function that the window handed over with the
    // folder. The window puts its own sentence around these words in parentheses.
    m_documents.failures[0]("xdg-open: no method available for opening '" + AniBase() + "'");
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], AniBase() +
                                       ": the desktop could not open it (xdg-open: no method available "
                                       "for opening '" +
                                       AniBase() + "')");

    w().mnhelp->trigger();
    ASSERT_EQ(m_documents.failures.size(), 2);
    // Help may hand over no function at all or one that stays quiet, and both are accepted.
    // Calling an empty std::function would throw, hence the check before the call.
    if (m_documents.failures[1]) {
        m_documents.failures[1]("xdg-open: no method available");
    }
    EXPECT_EQ(m_messages.shown.size(), 1);
}

// Closing the window while the converter runs: a run that ends soon ends by itself; one that goes
// on is asked to stop with SIGTERM, on which the converter removes its temporary files, and is
// never killed outright while it still answers.
TEST(WatchedProcessStarter, RunsStillGoingAtTheEndFinishOrAreAskedToStop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Lives outside the block because the functions given to the starter hold a reference to it
    // and it is read after the starter has gone.
    bool reported = false;
    {
        // The end of this block destroys the starter while both shells still run, and that is the
        // moment under test. The first shell needs about 0.3 seconds; the second waits on a sleep
        // of 60 and would not end in time unless told to.
        WatchedProcessStarter starter(1000);
        starter.start("/bin/sh", {"-c", "sleep 0.3; echo finished > soon"}, folder.path(),
                      [&](const ProcessFailure&) { reported = true; });
        // A shell runs a trap only after its foreground command returns, so the sleep runs in the
        // background and the shell sits in wait, which a signal interrupts. The trap ends the
        // sleep, writes "late" and exits with 1; after SIGKILL there would be no such file.
        starter.start("/bin/sh", {"-c", "trap 'kill $!; echo stopped > late; exit 1' TERM; sleep 60 & wait"},
                      folder.path(), [&](const ProcessFailure&) { reported = true; });
        QTest::qWait(100); // both under way
    }
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("soon")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("late"))) << "SIGTERM, not SIGKILL";
    // Lets the event loop run, so that a report still queued would arrive before the check. The
    // second shell ended with status 1, which would normally be reported as a failure.
    QTest::qWait(100);
    EXPECT_FALSE(reported) << "nothing reaches a window that has gone";
}

// xdg-open as the desktop has it: its verdict, the last line it prints, is the failure's words;
// a good run reports nothing.
TEST(DesktopDocumentOpener, ReportsXdgOpensVerdictWhenItFails)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The temporary folder goes in front of the PATH, so the scripts written below are found
    // before the system's own xdg-open. The old PATH stays behind it because the first script
    // calls dirname.
    const ScopedEnvironmentVariable path("PATH", QFile::encodeName(bin.path()) + ":" + qgetenv("PATH"));
    struct Case {
        const char* name;
        const char* script;
        QString why; // empty: no failure
    };
    // The second script prints two lines and only the last may come back, not the one about
    // firefox. The third prints nothing, so the words are made from its exit status, 4.
    const Case cases[] = {
        {"opened", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 0\n", QString()},
        {"no method",
         "#!/bin/sh\necho 'firefox: not found' >&2\necho \"xdg-open: no method available for "
         "opening '$1'\" >&2\nexit 3\n",
         "xdg-open: no method available for opening '/some/folder'"},
        {"silent failure", "#!/bin/sh\nexit 4\n", "xdg-open ended with status 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(c.script);
        // Closed before it is run: the bytes must have reached the disk, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        ASSERT_TRUE(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        DesktopDocumentOpener opener;
        bool reported = false;
        QString why;
        ASSERT_TRUE(opener.open("/some/folder", [&](const QString& said) {
            reported = true;
            why = said;
        }));
        if (c.why.isEmpty()) {
            // A good run calls nothing back, so the file the script writes is the proof that it
            // ran. The wait after it gives a wrong report time to arrive before the check that
            // none did.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(bin.filePath("asked")); }, 10000));
            QTest::qWait(300);
            EXPECT_FALSE(reported);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return reported; }, 10000));
            EXPECT_EQ(why, c.why);
        }
    }
}

// A shorter sequence never mixes with the longer one saved before: its frames beyond the new ones
// go with the SAVE.
TEST_F(FormMainCommands, ShorterSequenceTakesAwayTheOlderFilesBeyondIt)
{
    w().Combo1->setCurrentIndex(0);
    ClickDraw();
    Save();
    ASSERT_EQ(Saved().size(), 9);
    w().Combo1->setCurrentIndex(7);
    ClickDraw();
    Save();
    EXPECT_EQ(Saved().size(), studio().maxstep() + 1);
    // Guards the premise: if this effect ever had nine frames or more, nothing would be left over
    // to remove and the test would prove nothing.
    EXPECT_LT(studio().maxstep() + 1, 9);
    EXPECT_FALSE(QFileInfo::exists(AniBase() + "/fade09.bmp"));
    // fade05.bmp exists in both sequences, so comparing its pixels shows that it was replaced by
    // the new frame and not merely left in place.
    EXPECT_EQ(Pixels(QImage(AniBase() + "/fade05.bmp", "BMP")), Pixels(studio().AniImage()[4].image()));
}

// SAVE and Export write what the masters show: after a new width and a longer effect without a
// new Draw they draw again first, thumbnails and all, and say so; every file has the masters' size
// and is the frame the preview plays afterwards.
TEST_F(FormMainCommands, SaveAndExportAfterChangesDrawAgainWhatThePreviewPlays)
{
    const QString drewAgain =
        "\r\nDrawn again first: the masters, the effect or the step count had changed since the last Draw";
    ClickDraw();                    // 6 frames
    w().Combo1->setCurrentIndex(0); // maxstep 8, no new Draw
    w().HScroll1->setValue(400);
    // The last Draw has 6 frames at the old width, while the window now stands at 9 frames and
    // width 400. SAVE has to follow the window, so nine files are expected.
    Save();
    ASSERT_EQ(Saved().size(), 9);
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], AniBase() + "\r\n" + kSaved + "\r\n9 files written" + drewAgain);
    std::vector<QImage> files;
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        files.push_back(
            Pixels(QImage(AniBase() + QString("/fade%1.bmp").arg(k + 1, 2, 10, QChar('0')), "BMP")));
        EXPECT_EQ(files[k].size(), QSize(400, studio().Master(0).height()));
        EXPECT_EQ(files[k], Pixels(w().AniImage[k]->picture().image())) << "the thumbnail";
    }
    QTest::mouseClick(w().Command4, Qt::LeftButton); // Preview
    // Ten ticks over nine frames bring at least one frame round again, so the preview's return to
    // an earlier frame is covered too.
    for (int k = 0; k < 10; ++k) {
        Tick(w().Timer1);
        // The title counts from 1: "preview 3" gives 3 and so index 2. A title without a number
        // gives 0 and so -1, which the check below catches before it is used as an index.
        const int n = w().Frame4->title().mid(QString("preview ").size()).toInt() - 1;
        SCOPED_TRACE(n);
        ASSERT_TRUE(n >= 0 && n < 9) << w().Frame4->title().toStdString();
        const QImage shown = Shown(w().PreView);
        // The view shows the frame inside a border one pixel wide, which is cut off on all four
        // sides before comparing.
        EXPECT_EQ(shown.copy(1, 1, shown.width() - 2, shown.height() - 2), files[n]) << "the preview";
    }
    Save();
    EXPECT_EQ(m_messages.shown.last(), AniBase() + "\r\n" + kSaved + "\r\n9 files written")
        << "nothing changed since";

    // Now the width alone has changed, and the note must appear again for Export. The save just
    // before it had none, so the note depends on a change since the last drawing and not on the
    // command.
    w().HScroll1->setValue(300);
    const QString path = scratch() + "/banner.gif";
    m_dialogs.answers = {path};
    w().mnexport->trigger();
    EXPECT_EQ(m_messages.shown.last(),
              path + QString("\r\n9 frames of 300 x %1, looping").arg(studio().Master(0).height()) +
                  drewAgain);
    EXPECT_EQ(w().AniImage[0]->picture().width(), 300);
}

TEST_F(FormMainCommands, SaveFailureNamesTheFileAndReplacesNothing)
{
    ClickDraw();
    // A plain file has the folder's name, so the folder cannot be made and the save fails before
    // any frame is written.
    Touch(programFolder() + "/AniBase", "a file where the folder should be");
    Save();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].contains("AniBase")) << m_messages.shown[0].toStdString();
    EXPECT_FALSE(m_messages.shown[0].contains(kSaved));

    ASSERT_TRUE(QFile::remove(programFolder() + "/AniBase"));
    // The third frame is blocked by a folder, while fade01.bmp holds an older file. The failure
    // must leave that file as it was and add no fade02.bmp, so earlier frames are not put in place
    // one by one before a later one is known to work.
    ASSERT_TRUE(QDir().mkpath(AniBase() + "/fade03.bmp"));
    Touch(AniBase() + "/fade01.bmp");
    Save();
    ASSERT_EQ(m_messages.shown.size(), 2);
    EXPECT_TRUE(m_messages.shown[1].contains("fade03.bmp")) << m_messages.shown[1].toStdString();
    EXPECT_FALSE(m_messages.shown[1].contains(kSaved));
    EXPECT_EQ(Contents(AniBase() + "/fade01.bmp"), "old");
    EXPECT_FALSE(QFile::exists(AniBase() + "/fade02.bmp"));
}

// A write that fails part-way (a frame name linked to /dev/full) and a read-only frame: the
// window says which file and why, and the earlier frames stay as they were.
TEST_F(FormMainCommands, SaveShowsTheSystemsReasonAndKeepsTheEarlierFrames)
{
    ClickDraw();
    ASSERT_TRUE(QDir().mkpath(AniBase()));
    Touch(AniBase() + "/fade01.bmp");
    // /dev/full can be opened but refuses each write with "No space left on device", which gives a
    // full disk without filling one. The message must carry the system's words for it.
    ASSERT_TRUE(QFile::link("/dev/full", AniBase() + "/fade02.bmp"));
    Save();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0], AniBase() + "/fade02.bmp: cannot write (No space left on device)");
    EXPECT_EQ(Contents(AniBase() + "/fade01.bmp"), "old");
    // Besides hidden entries the filter needs QDir::System, because a link to a device is listed
    // only with it. Without that flag fade02.bmp would be missing from the result.
    EXPECT_EQ(
        QDir(AniBase()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{"fade01.bmp", "fade02.bmp"}));

    // Permissions do not hold root back, so the second half would fail there. The part above has
    // already run by then and its checks still count.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write a read-only file";
    }
    // The link has to go first; otherwise Touch() would write through it to /dev/full and leave no
    // ordinary file to make read-only.
    ASSERT_TRUE(QFile::remove(AniBase() + "/fade02.bmp"));
    Touch(AniBase() + "/fade02.bmp");
    ASSERT_TRUE(QFile::setPermissions(AniBase() + "/fade02.bmp", QFileDevice::ReadOwner));
    Save();
    ASSERT_EQ(m_messages.shown.size(), 2);
    // Replacing a file by renaming another over it needs write permission on the folder only, so a
    // read-only frame would not stop it. Expecting this message fixes that the file's own
    // permission is respected.
    EXPECT_EQ(m_messages.shown[1], AniBase() + "/fade02.bmp is not writable");
    EXPECT_EQ(Contents(AniBase() + "/fade01.bmp"), "old");
}

// Puts the real converter beside the executable and opens the window again, so that the button is
// enabled. Pressing it still starts nothing: the start is only recorded, and a test either calls
// the recorded callbacks by hand or runs the recorded command itself.
class FormMainConvert : public FormMainCommands {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        converter = executableFolder() + "/bmp2png";
        // The copy comes before Open(): without the converter there the button stays disabled, and
        // a click on it in the tests would do nothing.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BMP2PNG_EXE), converter));
        QFile::setPermissions(converter, QFile::permissions(converter) | QFileDevice::ExeOwner);
        Open();
        ASSERT_TRUE(w().Command5->isEnabled());
        EXPECT_EQ(w().Command5->toolTip(), "Convert Bmp to Png");
    }
    void Convert() { QTest::mouseClick(w().Command5, Qt::LeftButton); }
    // Runs the one start the window asked for to its end, as a real process in the folder it
    // named, and expects it to succeed; its output stays in `run`.
    void RunTheRecordedStart(QProcess& run)
    {
        ASSERT_EQ(m_processes.starts.size(), 1);
        const auto& start = m_processes.starts[0];
        run.setWorkingDirectory(start.workingFolder);
        // Program and arguments go to the process directly, with no shell between them, so the
        // pattern reaches the converter with its asterisk unexpanded.
        run.start(start.program, start.arguments);
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    QString converter;
};

TEST_F(FormMainConvert, NoBitmapsSaysNotFoundAndStartsNothing)
{
    // The first click finds no folder at all, the second a folder that has a PNG frame and a
    // bitmap of another name. Both must give the same message.
    Convert();
    ASSERT_TRUE(QDir().mkpath(AniBase()));
    Touch(AniBase() + "/fade01.png");
    Touch(AniBase() + "/other.bmp");
    Convert();
    EXPECT_EQ(m_messages.shown, (QStringList{"not found ConvertBaseFile", "not found ConvertBaseFile"}));
    EXPECT_TRUE(m_processes.starts.isEmpty());
    // The old PNG frames are deleted only when there are bitmaps to replace them, so this one has
    // to survive the refused run.
    EXPECT_TRUE(QFile::exists(AniBase() + "/fade01.png"));
}

TEST_F(FormMainConvert, DeletesOldPngsThenStartsTheConverterWithTheUnexpandedPattern)
{
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    // fade01.png has a matching bitmap and fade77.png has none, yet both must go; keep.png does
    // not start with "fade" and must stay. As no converter runs here, a PNG frame that is gone can
    // only have been deleted by the window.
    Touch(AniBase() + "/fade01.png");
    Touch(AniBase() + "/fade77.png");
    Touch(AniBase() + "/keep.png");
    Convert();
    EXPECT_FALSE(QFile::exists(AniBase() + "/fade01.png"));
    EXPECT_FALSE(QFile::exists(AniBase() + "/fade77.png"));
    EXPECT_TRUE(QFile::exists(AniBase() + "/keep.png"));
    EXPECT_TRUE(QFile::exists(AniBase() + "/fade01.bmp"));
    ASSERT_EQ(m_processes.starts.size(), 1);
    EXPECT_EQ(m_processes.starts[0].program, converter);
    EXPECT_EQ(m_processes.starts[0].arguments,
              (QStringList{"-8", "-e", "-i", programFolder() + "/AniBase/fade*.bmp"}));
}

// After Save Frames To… BMP to PNG works on the chosen folder: its old PNG frames go, AniBase's
// stay, and the converter, given the pattern as it stands, converts the frames written there, also
// where the folder's name holds blanks and wildcard characters.
TEST_F(FormMainConvert, AfterSaveFramesToConvertsTheChosenFolder)
{
    ClickDraw();
    ASSERT_TRUE(QDir().mkpath(AniBase()));
    Touch(AniBase() + "/fade01.bmp");
    Touch(AniBase() + "/fade01.png");
    // Read as a wildcard, [v2] would stand for a single character and would not match this folder.
    // Conversion works only if the folder part is taken literally and the pattern is applied to
    // the file name alone.
    const QString chosen = scratch() + "/my banner [v2]*";
    ASSERT_TRUE(QDir().mkpath(chosen));
    Touch(chosen + "/fade01.png");
    m_dialogs.answers = {chosen};
    ChooseFromFileMenu(w().mnsaveto);
    ASSERT_EQ(BitmapsIn(chosen).size(), 6);

    Convert();
    EXPECT_FALSE(QFile::exists(chosen + "/fade01.png"));
    // AniBase holds a bitmap too, so a conversion that still looked there would find work to do
    // and delete this PNG.
    EXPECT_EQ(Contents(AniBase() + "/fade01.png"), "old");
    ASSERT_EQ(m_processes.starts.size(), 1);
    const auto& start = m_processes.starts[0];
    EXPECT_EQ(start.arguments, (QStringList{"-8", "-e", "-i", chosen + "/fade*.bmp"}));
    QProcess run;
    ASSERT_NO_FATAL_FAILURE(RunTheRecordedStart(run));
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const QImage png(chosen + QString("/fade%1.png").arg(k + 1, 2, 10, QChar('0')), "PNG");
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(Pixels(png), Pixels(studio().AniImage()[k].image()));
    }
    EXPECT_EQ(Contents(AniBase() + "/fade01.bmp"), "old");
    EXPECT_EQ(Contents(AniBase() + "/fade01.png"), "old");
}

// The window never waits for the converter; a run that fails shows how, with its own words
// shortened.
TEST_F(FormMainConvert, AFailingConverterShowsItsShortenedMessage)
{
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    m_messages.shown.clear();
    QString chatty;
    // The fifty lines come to 1841 characters: nine of 36 and 41 of 37, line ends included. That
    // is far above the 420 allowed beyond the first line below.
    for (int line = 1; line <= 50; ++line) {
        chatty += QString("bmp2png: line %1 of a long complaint\n").arg(line);
    }
    struct Case {
        const char* name;
        ProcessFailure failure;
        QString first;    // the message's first line
        QString contains; // and a part of the rest
    };
    // The fields of the failure are whether it started, whether it crashed, the exit status and
    // the error output. A crash has no text to repeat, and its empty part is contained in any
    // message, so only its first line is really checked.
    const Case cases[] = {
        {"exit status",
         {true, false, 3, "bmp2png: fade01.bmp: not a bitmap\n"},
         "BMP to PNG failed (exit status 3)",
         "bmp2png: fade01.bmp: not a bitmap"},
        {"crash", {true, true, 0, ""}, "BMP to PNG: the converter crashed", ""},
        {"not started",
         {false, false, 0, "execve: Permission denied"},
         "BMP to PNG: the converter could not start",
         "Permission denied"},
        {"long message", {true, false, 1, chatty}, "BMP to PNG failed (exit status 1)", "line 1 of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that starts[0] is the start of this click and not that of an
        // earlier one.
        m_processes.starts.clear();
        m_messages.shown.clear();
        Convert();
        ASSERT_EQ(m_processes.starts.size(), 1);
        EXPECT_TRUE(m_messages.shown.isEmpty()) << "nothing until the run ends";
        m_processes.starts[0].onFailure(c.failure);
        ASSERT_EQ(m_messages.shown.size(), 1);
        const QString shown = m_messages.shown[0];
        EXPECT_TRUE(shown.startsWith(c.first)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.contains)) << shown.toStdString();
        EXPECT_LE(shown.size(), c.first.size() + 420);
        EXPECT_FALSE(shown.contains("line 7 of")) << "shortened";
    }
}

// A run that ends well says where and how many files of each kind the converter's lines name.
TEST_F(FormMainConvert, ARunThatEndsWellSaysWhereAndHowManyFilesItWrote)
{
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    Convert();
    QProcess run;
    ASSERT_NO_FATAL_FAILURE(RunTheRecordedStart(run));
    m_messages.shown.clear();
    ASSERT_TRUE(m_processes.starts[0].onSuccess);
    // Feeds the output of the real run to the window, so the format the converter prints and the
    // one the window reads are checked against each other.
    m_processes.starts[0].onSuccess(QString::fromLocal8Bit(run.readAllStandardOutput()));
    EXPECT_EQ(m_messages.shown, QStringList{AniBase() + "\r\nBMP to PNG: PNG files written: 6"});

    struct Case {
        const char* name;
        QString output;
        QString said; // after the folder's line
    };
    const QString a = AniBase();
    // The kind is read from the ending of the file written, in any case, and PNG is counted before
    // GIF. In the folder case both " -> " and ": " occur inside the path, so splitting at the
    // first of them would find the wrong name. Lines that name no file count for nothing.
    const Case cases[] = {
        {"GIF files", a + "/fade01.bmp -> " + a + "/fade01.gif: 360x110, GIF, 12 colours\n",
         "BMP to PNG: GIF files written: 1"},
        {"both kinds, endings in any case",
         "x.bmp -> x.PNG: 12 bytes, RGB\ny.bmp -> y.gif: 1x1, GIF, 2 colours\nz.bmp -> z.png: 3 bytes\n",
         "BMP to PNG: PNG files written: 2\r\nBMP to PNG: GIF files written: 1"},
        {"a folder with an arrow in its name", a + "/a -> b: c.bmp -> " + a + "/a -> b: c.png: 5 bytes\n",
         "BMP to PNG: PNG files written: 1"},
        {"nothing it names", "bmp2png: a line of its own\n\n", "BMP to PNG: no files written"},
        {"no output at all", "", "BMP to PNG: no files written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.shown.clear();
        // The same recorded function is called for each case, so a count kept from an earlier call
        // would show up here.
        m_processes.starts[0].onSuccess(c.output);
        EXPECT_EQ(m_messages.shown, QStringList{AniBase() + "\r\n" + c.said});
    }
}

TEST(WatchedProcessStarter, AGoodRunHandsOverItsOutputUpToTheLimit)
{
    WatchedProcessStarter starter;
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QString script;
        qsizetype size;
        QString starts;
    };
    // "one\ntwo\n" is 8 characters, line ends included. The second script prints three million, of
    // which exactly kMaxOutput may come back, from the beginning. The run must still end well, so
    // output past the limit must not block the process or turn it into a failure.
    const Case cases[] = {
        {"a few lines", "echo one; echo two", 8, "one\ntwo\n"},
        {"more than the limit", "head -c 3000000 /dev/zero | tr '\\0' x", ProcessStarter::kMaxOutput, "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool failed = false;
        std::optional<QString> output;
        starter.start(
            "/bin/sh", {"-c", c.script}, folder.path(), [&](const ProcessFailure&) { failed = true; },
            [&](const QString& said) { output = said; });
        // Waits for either callback, so a run that fails by mistake ends the wait at once instead
        // of after ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return output.has_value() || failed; }, 10000));
        EXPECT_FALSE(failed);
        EXPECT_EQ(output->size(), c.size);
        EXPECT_TRUE(output->startsWith(c.starts));
    }
}

TEST(WatchedProcessStarter, ReportsAFailingRunWithItsErrorOutputAndAGoodOneNot)
{
    WatchedProcessStarter starter;
    struct Case {
        const char* name;
        QString program;
        QStringList arguments;
        bool fails;
        bool started;
        int exitCode;
        QString errorOutput;
    };
    // The first case writes to its error output and still succeeds, so the exit status decides and
    // not the text. The missing program never starts, and the reason then comes from the system.
    const Case cases[] = {
        {"exit 0", "/bin/sh", {"-c", "echo fine >&2; exit 0"}, false, true, 0, ""},
        {"exit 4", "/bin/sh", {"-c", "echo broken frame >&2; exit 4"}, true, true, 4, "broken frame"},
        {"missing program", "/nonexistent/bmp2png", {}, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool reported = false;
        ProcessFailure seen;
        QTemporaryDir folder;
        starter.start(c.program, c.arguments, folder.path(), [&](const ProcessFailure& failure) {
            reported = true;
            seen = failure;
        });
        if (c.fails) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return reported; }, 10000));
            EXPECT_EQ(seen.started, c.started);
            EXPECT_EQ(seen.exitCode, c.exitCode);
            EXPECT_TRUE(seen.errorOutput.contains(c.errorOutput)) << seen.errorOutput.toStdString();
            // The expected text for the missing program is empty and so contained in anything;
            // this check makes sure that some reason is given.
            if (!c.started) {
                EXPECT_FALSE(seen.errorOutput.isEmpty());
            }
        } else {
            // No success function was passed, so nothing marks the end of a good run. The wait
            // gives a wrong report half a second to arrive.
            QTest::qWait(500);
            EXPECT_FALSE(reported);
        }
    }
}

TEST_F(FormMainCommands, ADisabledBmpToPngSaysWhyInItsTip)
{
    // This test uses the plain fixture, which copies no converter, so the button is in the state
    // that FormMainConvert::SetUp() changes.
    ASSERT_FALSE(w().Command5->isEnabled());
    EXPECT_TRUE(w().Command5->toolTip().contains("bmp2png")) << w().Command5->toolTip().toStdString();
    EXPECT_TRUE(w().Command5->toolTip().contains("not beside Transfold"));
}

TEST_F(FormMainConvert, TheRealConverterTurnsTheSavedFramesIntoEqualPngs)
{
    ClickDraw();
    QTest::mouseClick(w().Command2, Qt::LeftButton);
    Convert();
    QProcess run;
    ASSERT_NO_FATAL_FAILURE(RunTheRecordedStart(run));
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const QString base = AniBase() + QString("/fade%1").arg(k + 1, 2, 10, QChar('0'));
        const QImage png(base + ".png", "PNG");
        ASSERT_FALSE(png.isNull());
        // Compared with the bitmap and with the frame in memory, so a fault in saving can be told
        // from one in converting.
        EXPECT_EQ(Pixels(png), Pixels(QImage(base + ".bmp", "BMP")));
        EXPECT_EQ(Pixels(png), Pixels(studio().AniImage()[k].image()));
    }
    // The output ends with a line break, which would add an empty last part to the list. With
    // empty parts skipped, the six lines are one for each frame.
    const QStringList lines =
        QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 6);
}

TEST_F(FormMainCommands, HelpOpensThePageEndClosesOpenDoesNothing)
{
    w().mnhelp->trigger();
    EXPECT_EQ(m_documents.opened, QStringList{executableFolder() + "/transfoldHelp.htm"});
    w().mnopen->trigger();
    EXPECT_TRUE(m_messages.shown.isEmpty());
    w().mnabout->trigger();
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_TRUE(m_messages.shown[0].contains("Transfold 1.0"));

    ASSERT_TRUE(win().isVisible());
    QTest::mouseClick(w().Command3, Qt::LeftButton);
    EXPECT_FALSE(win().isVisible());
    // Closing only hides the window, and the object lives on, so it can be shown again for the
    // menu's End. If closing ever deleted the window, this line would use a dead object.
    win().show();
    w().mnend->trigger();
    EXPECT_FALSE(win().isVisible());
}

} // namespace
} // namespace transfold::app::testing
