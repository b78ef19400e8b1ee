// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser: the drive list, the folder list and the GIF file list.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

// Checks the folder browser through a real window on a scratch folder: which drives, folders and
// GIF files it lists, and how a move in one list carries over to the others. A test usually builds
// files and folders first, then opens the window and compares the rows and paths of Drive1, Dir1
// and File1. The order matters, since the lists are expected to show the work folder as it stands
// when the window opens. Expected paths go through QDir::cleanPath, because they are compared as
// plain text with what the lists report.
class Browser : public WindowTest {
protected:
    QString makeFolder(const QString& relative)
    {
        // The cleaned path keeps later string comparisons exact, and mkpath also creates missing
        // parents, so "volume/one/two" works in one call. The check is an EXPECT because a gtest
        // ASSERT cannot be used in a function that returns a value.
        const QString path = QDir::cleanPath(workFolder() + QLatin1Char('/') + relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
};

TEST_F(Browser, FileListShowsGifFilesInAnyLetterCase)
{
    workFile(QStringLiteral("b.gif"), OnePixelGif());
    workFile(QStringLiteral("A.GIF"), OnePixelGif());
    workFile(QStringLiteral("c.Gif"), OnePixelGif());
    // These three must stay out: d.png holds GIF bytes but has the wrong ending, "gif" has no dot,
    // and folder.gif is a folder. The name decides here, not the content.
    workFile(QStringLiteral("d.png"), OnePixelGif());
    workFile(QStringLiteral("gif"), OnePixelGif());
    makeFolder(QStringLiteral("folder.gif"));
    const Shown form = window();
    EXPECT_EQ(RowTexts(form.File1), (QStringList{"A.GIF", "b.gif", "c.Gif"}));
    EXPECT_EQ(form.File1->toolTip(), QStringLiteral("DoubleClick to Add List (Enter)"));
}

// The full path a row of Dir1 stands for, which its tooltip shows.
QString PathOfRow(const QAbstractItemView* dirs, int row)
{
    return dirs->model()->index(row, 0).data(Qt::ToolTipRole).toString();
}

// A planted name must neither block the window (a FIFO opens only once a writer comes) nor fill
// it (a device reads for ever): the file list holds regular files alone, a link counting as
// what it leads to, and the folder list real folders alone.
TEST_F(Browser, ListsHoldRegularFilesAndRealFoldersOnlyWhereverALinkLeads)
{
    const QString work = QDir::cleanPath(workFolder());
    const QString plain = workFile(QStringLiteral("plain.gif"), OnePixelGif());
    const QString sub = makeFolder(QStringLiteral("sub"));
    // The mode lets the owner read and write, so permissions cannot be what keeps the pipe out of
    // the list.
    ASSERT_EQ(mkfifo(QFile::encodeName(work + QStringLiteral("/pipe.gif")).constData(), 0600), 0);
    const struct {
        const char* name;
        QString target;
    } links[] = {{"pipe-link.gif", work + QStringLiteral("/pipe.gif")},
                 {"zero.gif", QStringLiteral("/dev/zero")},
                 {"null-folder", QStringLiteral("/dev/null")},
                 {"pipe-folder", work + QStringLiteral("/pipe.gif")},
                 {"gone.gif", work + QStringLiteral("/nothing.gif")},
                 {"to-plain.gif", plain},
                 {"to-sub", sub}};
    for (const auto& link : links) {
        // A symbolic link can be made even when its target does not exist, which is how gone.gif
        // becomes a dangling link.
        ASSERT_TRUE(QFile::link(link.target, work + QLatin1Char('/') + QLatin1String(link.name)))
            << link.name;
    }
    const Shown form = window();
    form.File1->setNativeFolder(QFile::encodeName(work));
    EXPECT_EQ(RowTexts(form.File1), (QStringList{"plain.gif", "to-plain.gif"}));
    // The number of slashes is also the row of the work folder, as the root takes row 0: for
    // "/tmp/w" the rows are "/", "/tmp" and "/tmp/w", so depth is 2 and the subfolders begin at
    // row 3.
    const int depth = static_cast<int>(work.count(QLatin1Char('/')));
    QStringList subfolders;
    for (int row = depth + 1; row < Count(form.Dir1); ++row) {
        subfolders << PathOfRow(form.Dir1, row);
    }
    // The linked folder is listed under its own path, not that of its target, so both rows appear
    // although they lead to the same place.
    EXPECT_EQ(subfolders, (QStringList{sub, work + QStringLiteral("/to-sub")}));
}

TEST_F(Browser, FolderListShowsAncestorsThenSubfoldersAndOpensOnDoubleClick)
{
    // zeta is made before Alpha, so the order expected below cannot come from the order of
    // creation.
    const QString sub = makeFolder(QStringLiteral("zeta"));
    makeFolder(QStringLiteral("Alpha"));
    WriteBytes(sub + QStringLiteral("/in.gif"), OnePixelGif());
    const Shown form = window();
    FolderList* dirs = form.Dir1;
    const QString work = QDir::cleanPath(workFolder());
    const int depth = static_cast<int>(work.count(QLatin1Char('/')));
    // depth + 1 rows run from the root down to the work folder itself, and 2 more are its
    // subfolders.
    ASSERT_EQ(Count(dirs), depth + 1 + 2);
    EXPECT_EQ(PathOfRow(dirs, 0), QStringLiteral("/"));
    EXPECT_EQ(PathOfRow(dirs, depth), work);
    EXPECT_EQ(CurrentRow(dirs), depth);
    EXPECT_EQ(PathOfRow(dirs, depth + 1), work + QStringLiteral("/Alpha"));
    EXPECT_EQ(PathOfRow(dirs, depth + 2), sub);

    DoubleClickRow(dirs, depth + 2);
    EXPECT_EQ(dirs->path(), sub);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), sub);
    EXPECT_EQ(RowTexts(form.File1), QStringList{"in.gif"});

    // With zeta open the ancestors still fill the top rows, so row depth is the work folder again
    // and a double click there goes back up.
    DoubleClickRow(dirs, depth);
    EXPECT_EQ(dirs->path(), work);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), work);
}

// Started in a folder that has since been deleted, with no saved folder: the browser opens at
// home (or at the root) instead of showing nothing at all.
TEST_F(Browser, StartFolderThatIsGoneLeavesTheBrowserAtHome)
{
    const QString gone = makeFolder(QStringLiteral("gone"));
    ASSERT_TRUE(QDir::setCurrent(gone));
    // The process stays in the deleted folder, so its current directory no longer has a path. This
    // must happen before the window opens, and rmdir needs the folder to be empty.
    ASSERT_TRUE(QDir().rmdir(gone));
    const Shown form = window();
    const QString home = QFileInfo(QDir::homePath()).isDir() ? QDir::homePath() : QDir::rootPath();
    EXPECT_EQ(form.Dir1->path(), QDir::cleanPath(home));
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), form.Dir1->path());
    EXPECT_EQ(form.Drive1->currentData().toString(), form.Drive1->driveOf(home));
    EXPECT_GT(Count(form.Dir1), 0);
}

TEST_F(Browser, FolderThatCannotBeOpenedChangesNothing)
{
    const Shown form = window();
    const QString before = form.Dir1->path();
    EXPECT_FALSE(form.Dir1->setPath(workFolder() + QStringLiteral("/missing")));
    // A regular file exists but is no folder, so it must be refused just as the missing path above
    // is.
    EXPECT_FALSE(form.Dir1->setPath(workFile(QStringLiteral("x.gif"), OnePixelGif())));
    EXPECT_EQ(form.Dir1->path(), before);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), before);
}

TEST_F(Browser, EachDriveKeepsItsOwnLastFolder)
{
    const QString volume = makeFolder(QStringLiteral("volume"));
    const QString deep = makeFolder(QStringLiteral("volume/one/two"));
    const QString elsewhere = makeFolder(QStringLiteral("elsewhere"));
    const Shown form = window();
    // An ordinary folder stands in for a mounted volume, so no mount is needed. It also lies below
    // "/", so a path inside it has to be matched to the deeper root.
    form.Drive1->setVolumes({QStringLiteral("/"), volume});
    form.Dir1->setPath(elsewhere);

    form.Drive1->setDriveOf(volume);
    EXPECT_EQ(form.Dir1->path(), volume) << "a drive not visited yet shows its root";
    form.Dir1->setPath(deep);
    form.Drive1->setDriveOf(QStringLiteral("/"));
    EXPECT_EQ(form.Dir1->path(), elsewhere);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), elsewhere);
    form.Drive1->setDriveOf(volume);
    EXPECT_EQ(form.Dir1->path(), deep);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), deep);

    // a remembered folder that vanished gives the nearest folder above it on that drive
    form.Drive1->setDriveOf(QStringLiteral("/"));
    // The folder is removed while the other drive is selected, so the loss is met only on the way
    // back. Only "two" goes, which leaves "volume/one" as the nearest folder.
    ASSERT_TRUE(QDir(deep).removeRecursively());
    form.Drive1->setDriveOf(volume);
    EXPECT_EQ(form.Dir1->path(), volume + QStringLiteral("/one"));
}

TEST_F(Browser, DriveThatCannotBeReadGivesTheChoiceBack)
{
    const QString volume = makeFolder(QStringLiteral("volume"));
    const Shown form = window();
    form.Drive1->setVolumes({QStringLiteral("/"), volume});
    form.Drive1->setDriveOf(QStringLiteral("/"));
    const QString before = form.Dir1->path();
    ASSERT_TRUE(QDir(volume).removeRecursively());
    // The row is picked by index, as a choice in the list would be, after its folder has gone.
    // Both the folder and the drive shown must then be those from before.
    form.Drive1->setCurrentIndex(form.Drive1->findData(volume));
    EXPECT_EQ(form.Dir1->path(), before);
    EXPECT_EQ(form.Drive1->currentData().toString(), QStringLiteral("/"));
}

TEST_F(Browser, OpenDialogMovesTheDriveAndTheFolderToTheChosenFile)
{
    const QString volume = makeFolder(QStringLiteral("volume"));
    const QString pics = makeFolder(QStringLiteral("volume/pics"));
    WriteBytes(pics + QStringLiteral("/p.gif"), OnePixelGif());
    const Shown form = window();
    form.Drive1->setVolumes({QStringLiteral("/"), volume});
    form.Drive1->setDriveOf(QStringLiteral("/"));
    // The answer has to be queued before the action is triggered, since the dialog takes its reply
    // from here.
    m_dialogs.openAnswers.push_back(QStringList{pics + QStringLiteral("/p.gif")});
    Trigger(*form, "actionOpen");
    EXPECT_EQ(form.Drive1->currentData().toString(), volume);
    EXPECT_EQ(form.Dir1->path(), pics);
    EXPECT_EQ(QFile::decodeName(form.File1->nativeFolder()), pics);
    EXPECT_EQ(RowTexts(form.File1), QStringList{"p.gif"});
}

TEST_F(Browser, DriveListHoldsReadableMountedFolders)
{
    // The result depends on the machine running the test, so only what holds everywhere is
    // checked: the root is present and each entry is a folder.
    const QStringList roots = DriveList::mountedVolumeRoots();
    EXPECT_TRUE(roots.contains(QStringLiteral("/")));
    for (const QString& root : roots) {
        EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
    }
}

} // namespace
} // namespace loopsmith::test
