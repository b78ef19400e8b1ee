// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A file made from the frames and added to the folder's record, as bmp2png adds its PNG files.
void Derive(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    ASSERT_TRUE(WriteWholeFile(path, "made from a frame").ok());
    const QByteArray place = QFile::encodeName(folder);
    FrameSetRecord record = FrameSetRecord::Read(place);
    ASSERT_EQ(record.state(), FrameSetRecord::State::Read);
    record.put(name, *StampOf(QFile::encodeName(path)));
    OutputFile file(RecordPath(place));
    ASSERT_TRUE(WriteRecord(file, record).ok());
    ASSERT_TRUE(file.commit().ok());
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Fades(int first, int last)
{
    QStringList names;
    for (int k = first; k <= last; ++k) {
        names << FrameFileName(k - 1);
    }
    return names;
}

// A new set never mixes with an earlier one: the earlier set's bitmaps beyond the new frames and
// the files made from its frames go, in the same step. Everything the record does not list stays:
// other names, and files of the frames' naming that the user made, linked or put there as folders.
TEST(FrameFiles, ANewSetTakesAwayOnlyTheEarlierSetsOwnFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(9)).ok());
    Derive(dir.path(), QStringLiteral("fade02.png"));
    Derive(dir.path(), QStringLiteral("fade08.gif"));
    const QStringList others = {QStringLiteral("fade1.bmp"),   QStringLiteral("fade0001.bmp"),
                                QStringLiteral("fade01.BMP"),  QStringLiteral("fade05.bmp.bak"),
                                QStringLiteral("notes.png"),   QStringLiteral("fade02.jpg"),
                                QStringLiteral("fade03.png"),  QStringLiteral("fade09.gif"),
                                QStringLiteral("fade100.png"), QStringLiteral("fade07.png")};
    for (const QString& name : others) {
        if (name != QStringLiteral("fade07.png")) {
            Put(dir.filePath(name), "the user's own");
        }
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fade08.png")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("notes.png")), dir.filePath(QStringLiteral("fade07.png"))));

    const auto frames = Frames(5);
    const Result<QStringList> r = SaveFrameFiles(dir.path(), frames);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.warnings(), QStringList());
    QStringList expected =
        others + Fades(1, 5) +
        QStringList{QString::fromLatin1(kFrameSetRecordName), QStringLiteral("fade08.png")};
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(test::FileBytes(dir.filePath(FrameFileName(k))),
                  EncodeBmp(frames[static_cast<std::size_t>(k)]));
    }
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade03.png"))), "the user's own");

    // a hundred frames take three digits each, and the two-digit set goes
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(100)).ok());
    QStringList bitmaps;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        if (IsFrameSetName(name) && name.endsWith(QStringLiteral(".bmp"))) {
            bitmaps << name;
        }
    }
    ASSERT_EQ(bitmaps.size(), 100);
    EXPECT_EQ(bitmaps.first(), QStringLiteral("fade001.bmp"));
    EXPECT_EQ(bitmaps.last(), QStringLiteral("fade100.bmp"));
}

// A folder without a record, or with one that cannot be used: nothing of it is taken
// away, and the warning names the older files that stay. A damaged record of ours is replaced by
// the new set's; a file of that name that is not one (a link, other text) is left as it is.
TEST(FrameFiles, AFolderWithoutAUsableRecordLosesNothingAndIsToldWhatStays)
{
    struct Case {
        const char* name;
        std::function<void(const QString& record)> spoil;
        const char* cause; // in the warning
        bool replaced;     // the new set writes its own record
    };
    const Case cases[] = {
        {"no record", [](const QString& r) { QFile::remove(r); }, "holds no record", true},
        {"a line that is no entry", [](const QString& r) { Put(r, "12 x fade05.bmp\n"); }, "line 8", true},
        {"a record cut inside a line", [](const QString& r) { Put(r, "12"); }, "ends inside a line", true},
        {"an entry of another naming", [](const QString& r) { Put(r, "1 2 3.000000000 notes.txt\n"); },
         "line 8", true},
        {"another program's text",
         [](const QString& r) {
             QFile::remove(r);
             Put(r, "hello\n");
         },
         "does not start as a record", false},
        {"a link",
         [](const QString& r) {
             QFile::rename(r, r + QStringLiteral(".real"));
             QFile::link(r + QStringLiteral(".real"), r);
         },
         "symbolic link", false},
        {"a FIFO, which is not waited on",
         [](const QString& r) {
             QFile::remove(r);
             ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0600), 0);
         },
         "not a regular file", false},
        // another user's list could name the caller's own files; only root can make one here
        {"another user's record",
         [](const QString& r) { ASSERT_EQ(::lchown(QFile::encodeName(r).constData(), 65534, 65534), 0); },
         "belongs to another user", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.cause) == "belongs to another user" && ::geteuid() != 0) {
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(6)).ok());
        const QString record = dir.filePath(QString::fromLatin1(kFrameSetRecordName));
        c.spoil(record);
        struct stat spoiledInfo {};
        const bool fifo = ::lstat(QFile::encodeName(record).constData(), &spoiledInfo) == 0 &&
                          S_ISFIFO(spoiledInfo.st_mode);
        const QByteArray spoiled = fifo ? QByteArray() : test::FileBytes(record); // a FIFO is not read
        Put(dir.filePath(QStringLiteral("fade02.png")), "a picture");
        const Result<QStringList> r = SaveFrameFiles(dir.path(), Frames(3));
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("fade06.bmp")));
        EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade02.png"))), "a picture");
        ASSERT_FALSE(r.warnings().isEmpty());
        const QString warning = r.warnings().join(QLatin1Char('\n'));
        EXPECT_TRUE(warning.contains(QString::fromLatin1(c.cause))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QStringLiteral("fade02.png, fade04.bmp, fade05.bmp, fade06.bmp")))
            << warning.toStdString();
        if (c.replaced) {
            EXPECT_EQ(FrameSetRecord::Read(QFile::encodeName(dir.path())).state(),
                      FrameSetRecord::State::Read);
            // the new set's own files go with a later one, the older ones still stay
            ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(2)).ok());
            EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("fade03.bmp")));
            EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("fade06.bmp")));
        } else if (fifo) {
            struct stat info {};
            EXPECT_TRUE(::lstat(QFile::encodeName(record).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
            EXPECT_TRUE(warning.contains(QStringLiteral("no record of the new frames is written")));
        } else {
            EXPECT_EQ(test::FileBytes(record), spoiled);
            EXPECT_TRUE(warning.contains(QStringLiteral("no record of the new frames is written")));
        }
    }
}

// A file the record lists stays when it changed since (the user edited it) or when this run reads
// it, each told; a frame name that the run reads is refused before anything changes.
TEST(FrameFiles, AListedFileThatChangedOrThatTheRunReadsStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(9)).ok());
    Derive(dir.path(), QStringLiteral("fade03.png"));
    Put(dir.filePath(QStringLiteral("fade07.bmp")), "edited");
    const QString read = dir.filePath(QStringLiteral("fade03.png"));
    const QStringList before = Entries(dir.path());

    const Result<QStringList> refused =
        SaveFrameFiles(dir.path(), Frames(5), {dir.filePath(QStringLiteral("fade02.bmp"))});
    EXPECT_EQ(refused.code(), StatusCode::Unwritable);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("fade02.bmp: cannot write (this run reads it")))
        << refused.message().toStdString();
    EXPECT_EQ(Entries(dir.path()), before);

    const Result<QStringList> r = SaveFrameFiles(dir.path(), Frames(5), {read});
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    QStringList expected =
        Fades(1, 5) + QStringList{QString::fromLatin1(kFrameSetRecordName), QStringLiteral("fade03.png"),
                                  QStringLiteral("fade07.bmp")};
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    EXPECT_EQ(r.warnings().size(), 2);
    const QString warning = r.warnings().join(QLatin1Char('\n'));
    EXPECT_TRUE(warning.contains(QStringLiteral("as they changed since it wrote them: fade07.bmp")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("as this run reads them: fade03.png")))
        << warning.toStdString();
    // still listed: a later set that does not read it takes it away
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(5)).ok());
    EXPECT_FALSE(QFile::exists(read));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("fade07.bmp"))));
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

// A link planted by another user in a shared sticky folder, standing for the frames folder or for a
// folder above it, is refused by name: nothing is written through it and nothing it leads to is
// taken away.
TEST(FrameFiles, AFolderReachedThroughAPlantedLinkIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a link to another user";
    }
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(SaveFrameFiles(work, Frames(9)).ok());
    const QStringList before = Entries(work);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString planted = shared + QStringLiteral("/frames");
    ASSERT_TRUE(QFile::link(work, planted));
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    for (const QString& folder :
         {planted, planted + QStringLiteral("/../work"), planted + QStringLiteral("/sub")}) {
        SCOPED_TRACE(folder.toStdString());
        const Result<QStringList> r = SaveFrameFiles(folder, Frames(3));
        EXPECT_EQ(r.code(), StatusCode::Unwritable);
        EXPECT_TRUE(r.message().contains(planted + QStringLiteral(" is a symbolic link of another user")))
            << r.message().toStdString();
        EXPECT_EQ(Entries(work), before);
    }
}

// "up/../frames" with up a link of the user's own goes up from where the link points, as the
// system takes the name: the frames land there, and a folder of that name beside the link (where
// "frames" would be if .. only took away the word before it) keeps its own files.
TEST(FrameFiles, DotDotAfterAFolderLinkGoesUpFromWhereTheLinkPoints)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real/frames"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("real/deep"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real/deep")), dir.filePath(QStringLiteral("up"))));
    const QString beside = dir.filePath(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(beside));
    ASSERT_TRUE(WriteWholeFile(beside + QStringLiteral("/fade01.bmp"), "the user's own").ok());
    const auto frames = Frames(2);
    for (const QString& made : {QStringLiteral("made now"), QStringLiteral("there already")}) {
        SCOPED_TRACE(made.toStdString());
        const Result<QStringList> r = SaveFrameFiles(dir.filePath(QStringLiteral("up/../frames")), frames);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(test::FileBytes(real + QStringLiteral("/fade02.bmp")), EncodeBmp(frames[1]));
        EXPECT_EQ(QFileInfo(r.value()[0]).canonicalFilePath(),
                  QFileInfo(real + QStringLiteral("/fade01.bmp")).canonicalFilePath());
        EXPECT_EQ(test::FileBytes(beside + QStringLiteral("/fade01.bmp")), QByteArray("the user's own"));
        EXPECT_EQ(Entries(beside), QStringList{QStringLiteral("fade01.bmp")});
    }
}
