// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept between runs, and a window that works whatever they hold.
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/window_settings.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Checks that what one window saves on closing is what the next one starts with, and that odd
// stored values still give a usable window. The tests write keys under "open/" straight into the
// store, or let a window save them by closing, then open a window and compare its state with what
// was stored. The store is the only link between two windows, so a value has to be written before
// the window that should read it is opened. Lengths are kept as text in fifteenths of a pixel.
class Settings : public WindowTest {
protected:
    // Takes a QVariant rather than a string so that a test can also store values that are not
    // text, such as lists.
    static void store(const QString& key, const QVariant& value)
    {
        QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
        settings.setValue(QStringLiteral("open/") + key, value);
        // Writes the value out at once instead of leaving it to Qt's delayed write, so it is in
        // place before a window is opened.
        settings.sync();
    }
    // Gives an empty string for a missing key, so comparing with a non-empty text also proves that
    // the key was written.
    static QString stored(const QString& key)
    {
        const QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
        return settings.value(QStringLiteral("open/") + key).toString();
    }
};

TEST_F(Settings, FirstRunStartsAtTheTopLeftInTheCurrentFolder)
{
    const Shown form = window();
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form.Dir1->path(), QDir::cleanPath(workFolder()));
    EXPECT_EQ(form.File1->folder(), QDir::cleanPath(workFolder()));
    EXPECT_EQ(form.Drive1->currentData().toString(), form.Drive1->driveOf(workFolder()));
    EXPECT_FALSE(form.Check2->isChecked());
    EXPECT_EQ(form.Dialog1->fileName(), QString());
    // The answer is queued before the action is triggered; the request recorded then tells which
    // folder the dialog was asked to start in.
    m_dialogs.openAnswers.push_back(QStringList{QString()});
    Trigger(*form, "actionOpen");
    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.openRequests[0].initialFolder, QString());
}

TEST_F(Settings, ExitSavesTextsAndTheNextStartRestoresThem)
{
    const QString saved = workFolder() + QStringLiteral("/kept");
    // The folder has to exist: a saved folder that has vanished is not restored, and the window
    // falls back to the current one.
    ASSERT_TRUE(QDir().mkpath(saved));
    {
        // The scope ends this window before the next is opened, so the second can get its state
        // only from the store.
        const Shown form = openWindow();
        ASSERT_TRUE(form.Dir1->setPath(saved));
        form->move(40, 20);
        form.Check2->setChecked(true);
        form.Dialog1->setFileName(QStringLiteral("/out/anim.gif"));
        form->close();
    }
    EXPECT_EQ(stored(QStringLiteral("dir")), saved);
    // The place is stored at 15 units to the pixel: y 20 gives 300 and x 40 gives 600.
    EXPECT_EQ(stored(QStringLiteral("top")), QStringLiteral("300"));
    EXPECT_EQ(stored(QStringLiteral("left")), QStringLiteral("600"));
    EXPECT_EQ(stored(QStringLiteral("savedir")), QStringLiteral("/out/anim.gif"));
    EXPECT_EQ(stored(QStringLiteral("htm")), QStringLiteral("1"));

    const Shown again = openWindow();
    EXPECT_EQ(again.Dir1->path(), saved);
    EXPECT_EQ(again.File1->folder(), saved);
    EXPECT_EQ(again->pos(), QPoint(40, 20));
    EXPECT_TRUE(again.Check2->isChecked());
    EXPECT_EQ(again.Dialog1->fileName(), QString()) << "only the initial folder is restored";
    m_dialogs.openAnswers.push_back(QStringList{QString()});
    Trigger(*again, "actionOpen");
    ASSERT_FALSE(m_dialogs.openRequests.empty());
    // The whole saved file name comes back as the folder to start in, while the dialog's own file
    // name stays empty.
    EXPECT_EQ(m_dialogs.openRequests.back().initialFolder, QStringLiteral("/out/anim.gif"));
}

TEST_F(Settings, TheSizeAndTheMaximizedStateComeBack)
{
    {
        const Shown form = openWindow();
        form->resize(700, 500);
        form->close();
    }
    EXPECT_EQ(stored(QStringLiteral("width")), QStringLiteral("10500"));
    EXPECT_EQ(stored(QStringLiteral("height")), QStringLiteral("7500"));
    EXPECT_EQ(stored(QStringLiteral("maximized")), QStringLiteral("0"));
    {
        const Shown form = openWindow();
        EXPECT_EQ(form->size(), QSize(700, 500));
        // The list takes up all the growth beyond 476 x 299: 700 - 476 = 224 across and 500 - 299
        // = 201 down.
        EXPECT_EQ(form.List2->size(), QSize(185 + 224, 220 + 201));
        form->move(30, 40);
        form->showMaximized();
        // Maximizing may take effect later than the call. Waiting for a width above 700 makes sure
        // the window has really grown, since otherwise the stored 10500 could not tell the normal
        // size from the maximized one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized() && form->width() > 700; }));
        form->close();
    }
    EXPECT_EQ(stored(QStringLiteral("maximized")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("width")), QStringLiteral("10500")) << "the size it is restored to";
    EXPECT_EQ(stored(QStringLiteral("left")), QStringLiteral("450"));
    const Shown again = openWindow();
    EXPECT_TRUE(again->isMaximized());
    // where it goes when restored
    EXPECT_EQ(again->normalGeometry(), QRect(30, 40, 700, 500));
}

// Stored sizes are divided by 15 and then held between 476 x 299 and the screen's free area: "15"
// means one pixel and is raised to the minimum, and 9000000 means 600000 pixels and is cut down.
TEST_F(Settings, ASizeBelowTheWrittenOneOrBeyondTheScreenIsBroughtWithin)
{
    struct Case {
        const char* width;
        const char* height;
        bool written; // the written size
    };
    const Case cases[] = {
        {"15", "15", true}, {"abc", "15", true}, {"-30000", "-30000", true}, {"9000000", "9000000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        store(QStringLiteral("width"), QString::fromLatin1(c.width));
        store(QStringLiteral("height"), QString::fromLatin1(c.height));
        const Shown form = openWindow();
        EXPECT_GE(form->width(), 476);
        EXPECT_GE(form->height(), 299);
        // On a screen smaller than 476 x 299 the minimum wins over the screen, hence the larger of
        // the two as the bound.
        EXPECT_LE(form->width(), std::max(476, form->screen()->availableSize().width()));
        EXPECT_LE(form->height(), std::max(299, form->screen()->availableSize().height()));
        if (c.written) {
            EXPECT_EQ(form->size(), QSize(476, 299));
        }
    }
}

TEST_F(Settings, SavedFolderOnAnotherVolumeLeavesTheDriveList)
{
    const QString volume = workFolder() + QStringLiteral("/volume");
    const QString inside = volume + QStringLiteral("/pics");
    ASSERT_TRUE(QDir().mkpath(inside));
    // Stored before the settings are loaded further down, which is when the folder is read.
    store(QStringLiteral("dir"), inside);
    // the window's browser and settings over a drive list that holds the volume
    QWidget host;
    // The host owns these widgets and is declared before the browser, dialog and settings, so it
    // is destroyed after them and they never outlive the widgets they use.
    auto* Drive1 = new DriveList(&host);
    Drive1->setVolumes({QStringLiteral("/"), volume});
    Drive1->setDriveOf(QStringLiteral("/"));
    auto* Dir1 = new FolderList(&host);
    auto* File1 = new GifFileList(&host);
    FolderBrowser browser(Drive1, Dir1, File1, nullptr);
    // Chosen again once the browser exists, so that the check starts from "/" whatever building
    // the browser did to the selection.
    Drive1->setDriveOf(QStringLiteral("/"));
    CommonDialog dialog(m_dialogs, &host);
    auto* Check2 = new QCheckBox(&host);
    WindowSettings settings(&host, browser, dialog, Check2, nullptr);
    settings.load();
    EXPECT_EQ(Dir1->path(), inside);
    EXPECT_EQ(File1->folder(), inside);
    // Loading moves the folder and file lists to the other volume, but the drive list stays where
    // it was.
    EXPECT_EQ(Drive1->currentData().toString(), QStringLiteral("/"));
}

TEST_F(Settings, GarbageOrAVanishedFolderLeavesAWorkingWindow)
{
    struct Case {
        const char* name;
        QVariant dir, top, left, htm;
        QPoint place;
        bool check2;
    };
    // Numbers are read leniently: spaces are skipped, trailing letters ignored and &H marks
    // hexadecimal, so " 1 5 0 0twips" is 1500, or y 100, and "&H12C" is 300, or x 20. Halves round
    // to even: 22.5 / 15 = 1.5 and 37.5 / 15 = 2.5 both become 2, and "0.5" becomes 0. The box is
    // checked for "1.4", which rounds to 1, but not for "2". Letters and lists count as 0, and a
    // place off every screen becomes the top left.
    const Case cases[] = {
        {"vanished folder, letters", QStringLiteral("/no/such/folder"), QStringLiteral("abc"),
         QStringLiteral("x1"), QStringLiteral("yes"), QPoint(0, 0), false},
        {"leading numbers", QString(), QStringLiteral(" 1 5 0 0twips"), QStringLiteral("&H12C"),
         QStringLiteral("1.4"), QPoint(20, 100), true},
        {"half to even", QString(), QStringLiteral("22.5"), QStringLiteral("37.5"), QStringLiteral("0.5"),
         QPoint(2, 2), false},
        {"off every screen", QString(), QStringLiteral("900000"), QStringLiteral("-3000000"),
         QStringLiteral("2"), QPoint(0, 0), false},
        {"not texts", QVariantList{1, 2}, QVariantList{}, QStringList{"a", "b"}, QVariantList{3},
         QPoint(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop stores four keys only; clearing first removes others, such as a size or
        // maximized state, that could affect the window.
        QSettings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith")).clear();
        store(QStringLiteral("dir"), c.dir);
        store(QStringLiteral("top"), c.top);
        store(QStringLiteral("left"), c.left);
        store(QStringLiteral("htm"), c.htm);
        const Shown form = openWindow();
        EXPECT_EQ(form->pos(), c.place);
        EXPECT_EQ(form.Check2->isChecked(), c.check2);
        EXPECT_EQ(form.Dir1->path(), QDir::cleanPath(workFolder()));
        EXPECT_EQ(form.File1->folder(), QDir::cleanPath(workFolder()));
        // A folder list with entries shows that the fallback folder was really read, not just set
        // as the path.
        EXPECT_GT(Count(form.Dir1), 0);
    }
}

} // namespace
} // namespace loopsmith::test
