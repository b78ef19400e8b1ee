// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/bmp_writer.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

// Makes n small solid frames whose colours differ (0, 20, 40 and so on), so a frame written under
// the wrong number shows up in the byte comparison.
std::vector<Picture> Frames(int n)
{
    std::vector<Picture> frames;
    for (int k = 0; k < n; ++k) {
        frames.push_back(test::SolidPicture(6, 4, static_cast<Color>(k * 20)));
    }
    return frames;
}

} // namespace

TEST(FrameFiles, NamesCountFromOneWithTwoDigitsOrThreeForAHundredFramesAndMore)
{
    // The index counts from zero and the name from one.
    EXPECT_EQ(FrameFileName(0), QStringLiteral("fade01.bmp"));
    EXPECT_EQ(FrameFileName(8), QStringLiteral("fade09.bmp"));
    EXPECT_EQ(FrameFileName(9), QStringLiteral("fade10.bmp"));
    // The second argument is the number of frames in the set, and it fixes the digits for the
    // whole set: with 100 frames even the first is fade001. Names of one set therefore sort in
    // frame order.
    EXPECT_EQ(FrameFileName(98, 99), QStringLiteral("fade99.bmp"));
    EXPECT_EQ(FrameFileName(0, 100), QStringLiteral("fade001.bmp"));
    EXPECT_EQ(FrameFileName(99, 100), QStringLiteral("fade100.bmp"));
    // The name test accepts two or three digits with any of the three extensions, whatever set
    // they came from. Deleting old files depends on it, so what it refuses matters as much.
    for (const char* name : {"fade01.bmp", "fade100.png", "fade07.gif"}) {
        EXPECT_TRUE(IsFrameSetName(QString::fromUtf8(name))) << name;
    }
    // Refused are one or four digits, any upper-case letter, a further suffix and other
    // extensions.
    for (const char* name :
         {"fade1.bmp", "fade0001.bmp", "fade01.BMP", "Fade01.bmp", "fade01.bmp.bak", "fade01.jpg"}) {
        EXPECT_FALSE(IsFrameSetName(QString::fromUtf8(name))) << name;
    }
}

TEST(FrameFiles, SaveMakesTheFolderAndWritesEveryFrame)
{
    QTemporaryDir dir;
    // Neither "a" nor "AniBase" exists yet, so the save has to make both levels.
    const QString folder = dir.filePath(QStringLiteral("a/AniBase"));
    const auto frames = Frames(5);
    const Result<QStringList> r = SaveFrameFiles(folder, frames);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    ASSERT_EQ(r.value().size(), 5);
    for (int k = 0; k < 5; ++k) {
        // The result lists absolute paths in frame order.
        EXPECT_EQ(r.value()[k], QDir(folder).absoluteFilePath(FrameFileName(k)));
        EXPECT_EQ(test::FileBytes(r.value()[k]), EncodeBmp(frames[static_cast<std::size_t>(k)]));
    }
    EXPECT_FALSE(QFile::exists(QDir(folder).absoluteFilePath(QStringLiteral("fade06.bmp"))));
}

// A new set never mixes with an earlier one: its bitmaps beyond the new frames and every PNG and
// GIF of the frames' naming go, in the same step; other names, and a folder of that naming, stay.
TEST(FrameFiles, ANewSetTakesAwayTheEarlierSetsOtherFilesAndNothingElse)
{
    QTemporaryDir dir;
    // Nine frames first, so that fade06 to fade09 are left over when five frames are saved later.
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(9)).ok());
    // Near misses of the naming, all of which must survive.
    const QStringList others = {QStringLiteral("fade1.bmp"),  QStringLiteral("fade0001.bmp"),
                                QStringLiteral("fade01.BMP"), QStringLiteral("fade05.bmp.bak"),
                                QStringLiteral("notes.png"),  QStringLiteral("fade02.jpg")};
    for (const QString& name :
         others + QStringList{QStringLiteral("fade03.png"), QStringLiteral("fade09.gif"),
                              QStringLiteral("fade100.png")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name fits the set must not be removed, unlike a file of that name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fade08.png")));
    // A link with a name of the set goes, but only the link: fade07.png is not among the expected
    // names, while its target notes.png is.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("notes.png")), dir.filePath(QStringLiteral("fade07.png"))));

    const auto frames = Frames(5);
    ASSERT_TRUE(SaveFrameFiles(dir.path(), frames).ok());
    QStringList expected = others;
    for (int k = 0; k < 5; ++k) {
        expected << FrameFileName(k);
        EXPECT_EQ(test::FileBytes(dir.filePath(FrameFileName(k))),
                  EncodeBmp(frames[static_cast<std::size_t>(k)]));
    }
    expected << QStringLiteral("fade08.png");
    expected.sort();
    // Hidden and system entries are listed too, so a forgotten temporary file or a dangling link
    // would also break the comparison. Both lists are in plain case-sensitive order.
    EXPECT_EQ(
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        expected);

    // a hundred frames take three digits each, and the two-digit set goes
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(100)).ok());
    QStringList bitmaps;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        // The unrelated files are still in the folder, so they are filtered out before counting.
        // Had the five two-digit bitmaps stayed, the count would be 105.
        if (IsFrameSetName(name)) {
            bitmaps << name;
        }
    }
    ASSERT_EQ(bitmaps.size(), 100);
    EXPECT_EQ(bitmaps.first(), QStringLiteral("fade001.bmp"));
    EXPECT_EQ(bitmaps.last(), QStringLiteral("fade100.bmp"));
}

TEST(FrameFiles, AFailureWritesNothingAndKeepsTheOldFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3)).ok());
    const QByteArray old1 = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
    // The new frames have another colour than the old ones, so fade01.bmp would change if it were
    // replaced before the empty third frame is noticed.
    auto frames = Frames(3);
    for (Picture& p : frames) {
        p = test::SolidPicture(6, 4, 0x00ABCDEF);
    }
    frames[2] = Picture();
    const Result<QStringList> r = SaveFrameFiles(dir.path(), frames);
    EXPECT_FALSE(r.ok());
    // The message names the file of the frame at fault: index 2 is fade03.bmp.
    EXPECT_TRUE(r.message().contains(QStringLiteral("fade03.bmp")));
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST(FrameFiles, AFolderThatIsAFileOrCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        // The inner block closes the file before any save is tried.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The first path is itself a file; the second lies below a file, where making the folder fails
    // with the system's ENOTDIR text.
    const std::pair<QString, QString> cases[] = {
        {file, QStringLiteral("not a folder")},
        {file + QStringLiteral("/below"), QStringLiteral("Not a directory")},
    };
    for (const auto& [folder, reason] : cases) {
        SCOPED_TRACE(folder.toStdString());
        const Result<QStringList> r = SaveFrameFiles(folder, Frames(2));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.message().contains(folder));
        EXPECT_TRUE(r.message().contains(reason)) << r.message().toStdString();
    }
    // A set without frames is a failure even when the folder is usable.
    EXPECT_FALSE(SaveFrameFiles(dir.path(), {}).ok());
}

TEST(FrameFiles, AnEmptyFrameMakesNoFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("AniBase"));
    auto frames = Frames(2);
    // The bad frame is the second one, so looking at the first alone would not prevent the folder
    // from being made.
    frames[1] = Picture();
    const Result<QStringList> r = SaveFrameFiles(folder, frames);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("fade02.bmp")));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A write that fails part-way (past a file-size limit) into folders the save made: it fails with
// the system's reason and leaves none of those folders behind.
TEST(FrameFiles, AFailedSaveRemovesTheFoldersItMade)
{
    QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("made"));
    const QString folder = top + QStringLiteral("/AniBase");
    const auto frames = Frames(3);
    // Going past the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with EFBIG instead and the save can report it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Half of one encoded frame, so the very first file can't be completed. Only the soft limit is
    // lowered, which lets the process raise it again without privileges.
    small.rlim_cur = static_cast<rlim_t>(EncodeBmp(frames[0]).size() / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result<QStringList> r = SaveFrameFiles(folder, frames);
    // The limit and the signal handling apply to the whole process, so they are put back before
    // the checks, whose own output may go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("File too large"))) << r.message().toStdString();
    // Both levels the save made must go, not just the innermost; the temporary folder that existed
    // before stays.
    EXPECT_FALSE(QFileInfo::exists(top));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// Frames go to their temporary files one at a time as they are added; until commit() nothing of
// the earlier set changes, and a set given up before it leaves no temporary file.
TEST(FrameFiles, AFrameSetChangesNothingBeforeItsCommitAndLeavesNothingWhenGivenUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3)).ok());
    // Lists hidden entries as well and in name order, so lists taken at different times can be
    // compared directly and temporary files are counted.
    const auto names = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = names();
    const QByteArray old1 = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
    const auto frames = Frames(4);
    {
        // The writer is told the number of frames at the start, and the calls go begin, add for
        // each frame, then commit. Leaving this block destroys it without a successful commit.
        FrameSetWriter writer(dir.path(), 4);
        ASSERT_TRUE(writer.begin().ok());
        // This colour differs from the old first frame, which is black, so an early overwrite of
        // fade01.bmp would show.
        ASSERT_TRUE(writer.add(test::SolidPicture(6, 4, 0x00123456)).ok());
        ASSERT_TRUE(writer.add(frames[1]).ok());
        EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
        EXPECT_EQ(names().size(), before.size() + 2);                 // two temporary files
        EXPECT_EQ(writer.commit().code(), StatusCode::NothingToSave); // two frames are missing
    }
    // After the writer is gone, the folder must hold exactly the names it had before.
    EXPECT_EQ(names(), before);
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);

    // A new writer can start in the same folder after the earlier one was given up.
    FrameSetWriter writer(dir.path(), 4);
    ASSERT_TRUE(writer.begin().ok());
    for (const Picture& frame : frames) {
        ASSERT_TRUE(writer.add(frame).ok());
    }
    // All four places are taken, so a fifth frame is refused with the same code as a commit that
    // comes too early.
    EXPECT_EQ(writer.add(frames[0]).code(), StatusCode::NothingToSave); // past the count
}
