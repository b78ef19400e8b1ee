// SPDX-License-Identifier: GPL-3.0-or-later
// transfold render as a started program: frames that never reached the disk are never reported as
// saved, a failure at any frame leaves the whole earlier set, a held interrupt ends the run with a
// note, and names that are not UTF-8 reach the system as their own bytes in any locale.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/bmp_reader.h"
#include "transfold/core/native_name.h"
#include "transfold/tests/core/program_run.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

// Starts the render probe with `args` as bytes, in the C locale, with `environment` added
// ("NAME=VALUE"), in the folder `workingFolder` (bytes; the test's own when empty), its output
// caught in files of `scratch`.
test::ProgramRun Render(const QTemporaryDir& scratch, const std::vector<QByteArray>& args,
                        const std::vector<QByteArray>& environment = {}, const QByteArray& workingFolder = {})
{
    std::vector<QByteArray> argv{RENDER_PROBE, "render"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<QByteArray> env;
    if (const char* path = std::getenv("PATH")) {
        env.push_back(QByteArray("PATH=") + path);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    return test::RunProgram(std::move(argv), env,
                            QFile::encodeName(scratch.filePath(QStringLiteral("out.txt"))),
                            QFile::encodeName(scratch.filePath(QStringLiteral("err.txt"))), workingFolder);
}

QByteArray Preload()
{
    return QByteArray("LD_PRELOAD=") + FAILING_CALLS;
}

} // namespace

// With fsync or close failing (a failing device, a full quota, NFS) or a rename failing part-way
// through the set, the run fails with the system's reason and the folder holds exactly the earlier set: its
// frames, the earlier set's files the new one would have taken away, and no temporary file.
TEST(RenderProcess, AFailedSyncOrRenameLeavesTheWholeEarlierSet)
{
    struct Case {
        const char* name;
        QByteArray setting;
        const char* reason;
    };
    const Case cases[] = {
        {"fsync fails with EIO", "FAIL_FSYNC=5", "Input/output error"},
        {"fsync fails with ENOSPC", "FAIL_FSYNC=28", "No space left on device"},
        {"the fifth rename fails with EIO", "FAIL_RENAME=5:5", "Input/output error"},
        {"the last frame's rename fails with ENOSPC", "FAIL_RENAME=8:28", "No space left on device"},
        {"the record's rename after the frames fails", "FAIL_RENAME=9:5", "Input/output error"},
        // NFS tells of a write the server could not make only when the file is closed
        {"close fails with EIO after the writes", "FAIL_CLOSE=5", "Input/output error"},
        {"close fails with EDQUOT after the writes", "FAIL_CLOSE=122", "Disk quota exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("frames"));
        const QByteArray native = QFile::encodeName(folder);
        ASSERT_EQ(Render(scratch, {"-o", native, "--maxstep", "7", "--text1", "Earlier"}).status, 0);
        // a PNG made from the earlier frames, which a new set takes away with it
        ASSERT_TRUE(QFile::copy(QDir(folder).filePath(QStringLiteral("fade08.bmp")),
                                QDir(folder).filePath(QStringLiteral("fade08.png"))));
        const auto before = test::FolderContents(folder);
        const test::ProgramRun r =
            Render(scratch, {"-o", native, "--text1", "Later"}, {Preload(), c.setting});
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("fade0") || r.err.contains(".transfold-frames: cannot write"))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("wrote")) << r.out.toStdString();
        EXPECT_TRUE(test::FolderContents(folder) == before);
    }
}

// A link whose folder's status cannot be read is not followed, whether it is the frames folder or a
// frame name: the run says which folder and why, and writes nothing.
TEST(RenderProcess, ALinkInAFolderWhoseStatusCannotBeReadIsRefused)
{
    QTemporaryDir scratch;
    const QString work = scratch.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString inner = scratch.filePath(QStringLiteral("inner"));
    ASSERT_TRUE(QDir().mkpath(inner));
    ASSERT_TRUE(QFile::link(work, inner + QStringLiteral("/frames")));
    ASSERT_TRUE(QFile::link(work + QStringLiteral("/real.bmp"), work + QStringLiteral("/fade01.bmp")));
    for (const QString& output : {inner + QStringLiteral("/frames"), work}) {
        SCOPED_TRACE(output.toStdString());
        const QString unreadable = output == work ? work : inner;
        const test::ProgramRun r = Render(scratch, {"-o", QFile::encodeName(output), "--maxstep", "2"},
                                          {Preload(), "FAIL_STAT_OF=" + QFile::encodeName(unreadable)});
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("the status of its folder " + QFile::encodeName(unreadable) +
                                   " could not be read (Permission denied)"))
            << r.err.toStdString();
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("fade01.bmp")});
    }
}

// A SIGINT that arrives while the frames are renamed waits until all are in place; the run then
// ends with status 0 and a note, and the new set is whole.
TEST(RenderProcess, AnInterruptDuringTheRenamesEndsTheRunWithANoteAndEveryFrameInPlace)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("frames"));
    const QByteArray native = QFile::encodeName(folder);
    ASSERT_EQ(Render(scratch, {"-o", native, "--maxstep", "7"}).status, 0);
    const test::ProgramRun r =
        Render(scratch, {"-o", native, "--text1", "Later"}, {Preload(), "INTERRUPT_AT_RENAME=2"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("wrote 6 frames")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("note: SIGINT arrived")) << r.err.toStdString();
    const test::ProgramRun again =
        Render(scratch, {"-o", scratch.filePath(QStringLiteral("again")).toUtf8(), "--text1", "Later"});
    ASSERT_EQ(again.status, 0);
    auto placed = test::FolderContents(folder);
    auto expected = test::FolderContents(scratch.filePath(QStringLiteral("again")));
    // each folder's record lists its own files' inodes and times
    EXPECT_EQ(placed.erase(QStringLiteral(".transfold-frames")), 1u);
    EXPECT_EQ(expected.erase(QStringLiteral(".transfold-frames")), 1u);
    EXPECT_TRUE(placed == expected);
}

// An interrupt while the frames are still being drawn ends the run by that signal and leaves the
// folder as it was: the frames' temporary files are gone, and so is every folder the run made for
// them; a folder that was there before stays.
TEST(RenderProcess, AnInterruptWhileDrawingLeavesNoTemporaryFileAndNoFolderItMade)
{
    struct Case {
        const char* name;
        const char* made;   // the first folder the run makes, below the scratch folder
        const char* output; // -o, below the scratch folder
    };
    const Case cases[] = {
        {"a new folder", "new", "new"},
        {"new folders three deep", "a", "a/b/c"},
        {"an existing folder", nullptr, "kept"},
        {"a new folder in an existing one", "kept/inside", "kept/inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("kept")));
        const auto before = test::FolderContents(scratch.path());
        const QByteArray output = QFile::encodeName(scratch.filePath(QString::fromLatin1(c.output)));
        const test::ProgramRun r =
            Render(scratch, {"-o", output, "--maxstep", "7"}, {Preload(), "INTERRUPT_AT_FCHMOD=3"});
        EXPECT_EQ(r.signal, SIGINT) << r.status << " " << r.err.toStdString();
        auto after = test::FolderContents(scratch.path());
        after.erase(QStringLiteral("out.txt"));
        after.erase(QStringLiteral("err.txt"));
        EXPECT_TRUE(after == before);
        EXPECT_TRUE(test::FolderContents(scratch.filePath(QStringLiteral("kept"))).empty());
        if (c.made != nullptr) {
            EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QString::fromLatin1(c.made))));
        }
    }
}

// With --animation too the interrupt waits for every file: the frames and then the animation are
// renamed into place, and the run ends with status 0 and a note, not with the signal.
TEST(RenderProcess, AnInterruptDuringTheRenamesOfFramesAndAnimationEndsTheRunWithANote)
{
    QTemporaryDir scratch;
    const QByteArray folder = QFile::encodeName(scratch.filePath(QStringLiteral("frames")));
    const QByteArray animation = QFile::encodeName(scratch.filePath(QStringLiteral("loop.gif")));
    struct Case {
        const char* name;
        std::vector<QByteArray> args;
        QByteArray interrupt;
    };
    const Case cases[] = {
        {"during a frame's rename", {"-o", folder, "--animation", animation}, "INTERRUPT_AT_RENAME=2"},
        {"during the animation's rename", {"--animation", animation}, "INTERRUPT_AT_RENAME=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Render(scratch, {"-o", folder, "--animation", animation, "--maxstep", "7"}).status, 0);
        const QByteArray earlier = test::ReadBytes(animation);
        std::vector<QByteArray> args = c.args;
        args.insert(args.end(), {"--text1", c.name});
        const test::ProgramRun r = Render(scratch, args, {Preload(), c.interrupt});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("wrote " + animation)) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("note: SIGINT arrived")) << r.err.toStdString();
        EXPECT_NE(test::ReadBytes(animation), earlier);
    }
}

// In the C locale a folder and a picture whose names are Latin-1 bytes are used as they are: the
// frames go into that very folder (not one of a changed name) and show the picture.
TEST(RenderProcess, NamesThatAreNotUtf8AreUsedAsTheirOwnBytes)
{
    QTemporaryDir scratch;
    const QByteArray base = QFile::encodeName(scratch.path());
    const QByteArray picture = base + "/p\xe9.png";
    const QString plain = scratch.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(test::SolidPicture(40, 20, 0x0000FF).image().save(plain));
    ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), picture.constData()), 0);
    const QByteArray folder = base + "/d\xe9";
    const test::ProgramRun r = Render(scratch, {"-o", folder, "--picture1", picture, "--maxstep", "2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const Result<QImage> frame = DecodeBmp(test::ReadBytes(folder + "/fade01.bmp"));
    ASSERT_TRUE(frame.ok()) << frame.message().toStdString();
    EXPECT_EQ(frame.value().pixel(5, 5) & 0xFFFFFF, 0xFF0000u); // the red picture
    struct stat st {};
    EXPECT_NE(::stat((base + "/d\xef\xbf\xbd").constData(), &st), 0);

    // relative names, in a working folder whose own name is not UTF-8
    const test::ProgramRun relative = Render(scratch, {"-o", "sub/d\xe9", "--maxstep", "1"}, {}, folder);
    ASSERT_EQ(relative.status, 0) << relative.err.toStdString();
    EXPECT_EQ(::stat((folder + "/sub/d\xe9/fade02.bmp").constData(), &st), 0);

    const test::ProgramRun missing = Render(scratch, {"-o", folder, "--picture1", base + "/q\xe9.png"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("no such file")) << missing.err.toStdString();
}

// With --animation and -o the animation joins the frames' one replacement: whichever of the
// renames or of the syncs fails (the earlier set's extra frame taken away, each new frame, the
// animation), the run fails with the system's reason, reports nothing as written, and every earlier
// file, frames and animation alike, is as it was with no temporary file beside it.
TEST(RenderProcess, AFailureAnywhereLeavesTheEarlierFramesAndAnimationBoth)
{
    QTemporaryDir scratch;
    const QString work = scratch.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QByteArray frames = QFile::encodeName(QDir(work).filePath(QStringLiteral("ra")));
    const QByteArray animation = QFile::encodeName(QDir(work).filePath(QStringLiteral("an.gif")));
    // an earlier set of 6 frames and its animation; the new one has 5, so fade06.bmp goes with it
    ASSERT_EQ(Render(scratch, {"-o", frames, "--animation", animation, "--maxstep", "5"}).status, 0);
    const auto before = test::FolderContents(work);
    const auto framesBefore = test::FolderContents(QString::fromLocal8Bit(frames));
    ASSERT_EQ(framesBefore.size(), 7u); // six frames and their record
    const std::vector<QByteArray> later = {"-o", frames, "--animation", animation, "--effect", "3"};
    std::vector<QByteArray> settings;
    for (int n = 1; n <= 8; ++n) { // fade06.bmp kept aside, fade01 ... fade05, an.gif, the record
        settings.push_back("FAIL_RENAME=" + QByteArray::number(n) + ":5");
    }
    for (int n = 1; n <= 7; ++n) { // the five frames, the animation and the record
        settings.push_back("FAIL_FSYNC_AT=" + QByteArray::number(n) + ":5");
    }
    for (const QByteArray& setting : settings) {
        SCOPED_TRACE(setting.toStdString());
        const test::ProgramRun r = Render(scratch, later, {Preload(), setting});
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("cannot write (Input/output error)") ||
                    r.err.contains("cannot remove (Input/output error)"))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("wrote")) << r.out.toStdString();
        EXPECT_TRUE(test::FolderContents(work) == before);
        EXPECT_TRUE(test::FolderContents(QString::fromLocal8Bit(frames)) == framesBefore);
    }
    // one rename past the last, and the whole new set is in place
    const test::ProgramRun r = Render(scratch, later, {Preload(), "FAIL_RENAME=9:5"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("wrote 5 frames")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("wrote " + animation)) << r.out.toStdString();
    EXPECT_EQ(test::FolderContents(QString::fromLocal8Bit(frames)).size(), 6u);
    EXPECT_NE(test::FolderContents(work)[QStringLiteral("an.gif")], before.at(QStringLiteral("an.gif")));
}

// When the renames that would put the earlier frames back fail too, the message says so and names
// where each earlier frame is kept; those hidden copies stay, holding the earlier bytes, and the
// frames that were never replaced are as they were.
TEST(RenderProcess, EarlierFramesThatCannotBePutBackAreNamedAndKept)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("frames"));
    const QByteArray native = QFile::encodeName(folder);
    ASSERT_EQ(Render(scratch, {"-o", native, "--maxstep", "5"}).status, 0);
    const auto before = test::FolderContents(folder);
    ASSERT_EQ(before.size(), 7u); // six frames and their record
    // fade01 ... fade03 take their new files; from fade04 on no rename succeeds, putting back included
    const test::ProgramRun r = Render(scratch, {"-o", native, "--maxstep", "5", "--text1", "Later"},
                                      {Preload(), "FAIL_RENAMES_FROM=4:5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.out.contains("wrote")) << r.out.toStdString();
    const QString err = QString::fromLocal8Bit(r.err);
    EXPECT_TRUE(err.contains(QStringLiteral("fade04.bmp: cannot write (Input/output error)")))
        << r.err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("putting the earlier files back failed too")))
        << r.err.toStdString();
    const auto after = test::FolderContents(folder);
    for (int k = 1; k <= 6; ++k) {
        const QString name = QStringLiteral("fade0%1.bmp").arg(k);
        SCOPED_TRACE(name.toStdString());
        const QRegularExpressionMatch kept =
            QRegularExpression(QStringLiteral("the earlier \\S*/%1 is kept as (\\.%2\\.old-[0-9a-z]{8})")
                                   .arg(QRegularExpression::escape(name), QRegularExpression::escape(name)))
                .match(err);
        if (k <= 3) {
            ASSERT_TRUE(kept.hasMatch()) << r.err.toStdString();
            ASSERT_TRUE(after.count(kept.captured(1)) == 1);
            EXPECT_EQ(after.at(kept.captured(1)), before.at(name));
            EXPECT_NE(after.at(name), before.at(name));
        } else {
            EXPECT_FALSE(kept.hasMatch()) << r.err.toStdString();
            EXPECT_EQ(after.at(name), before.at(name));
        }
    }
    // six frames, their record and the three earlier frames kept aside, no temporary file
    EXPECT_EQ(after.size(), 10u);
}

// A SIGINT that arrives as the animation takes its name, alone or last after the frames, waits
// until every file is in place; the run then ends with status 0 and a note, and the animation is
// whole.
TEST(RenderProcess, AnInterruptAsTheAnimationTakesItsNameIsNotedAndEveryFileIsInPlace)
{
    struct Case {
        const char* name;
        bool frames;
        const char* rename; // the animation's rename
    };
    const Case cases[] = {{"the animation alone", false, "INTERRUPT_AT_RENAME=1"},
                          {"after six frames", true, "INTERRUPT_AT_RENAME=7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QByteArray animation = QFile::encodeName(scratch.filePath(QStringLiteral("an.gif")));
        std::vector<QByteArray> args = {"--animation", animation};
        if (c.frames) {
            args.insert(args.end(), {"-o", QFile::encodeName(scratch.filePath(QStringLiteral("frames")))});
        }
        const test::ProgramRun r = Render(scratch, args, {Preload(), c.rename});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("note: SIGINT arrived")) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("wrote " + animation)) << r.out.toStdString();
        const test::ProgramRun again = Render(scratch, {"--animation", animation + ".again.gif"});
        ASSERT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(test::ReadBytes(animation), test::ReadBytes(animation + ".again.gif"));
        EXPECT_EQ(test::FolderContents(scratch.path()).size(),
                  c.frames ? 5u : 4u); // out.txt, err.txt, the two animations
    }
}
