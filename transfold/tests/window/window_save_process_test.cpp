// SPDX-License-Identifier: GPL-3.0-or-later
// The window's SAVE as a started program: a signal that reaches it while SAVE puts its frames in
// place lets every frame be put in place, whole, and then ends the window as the signal asks; a
// close that fails after the writes (as NFS reports a failed write) is a failed SAVE.
#include <csignal>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/tests/core/program_run.h"

using namespace transfold;

namespace {

// Starts the probe on `programFolder` with `environment` added ("NAME=VALUE").
test::ProgramRun RunProbe(const QString& programFolder, const std::vector<QByteArray>& environment)
{
    return test::RunProgram({SAVE_PROBE, QFile::encodeName(programFolder)}, environment,
                            QFile::encodeName(programFolder + QStringLiteral("/../out.txt")));
}

TEST(WindowSaveProcess, TheWindowEndsByTheSignalOnceEveryFrameIsInPlace)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("plain")));
    const test::ProgramRun plain = RunProbe(scratch.filePath(QStringLiteral("plain")), {});
    ASSERT_EQ(plain.status, 0);
    ASSERT_TRUE(plain.out.contains("fade**.bmp")) << plain.out.toStdString();
    auto expected = test::FolderContents(scratch.filePath(QStringLiteral("plain/AniBase")));
    ASSERT_EQ(expected.size(), 7u); // six frames and their record
    // the record lists each folder's own inodes and times
    expected.erase(QStringLiteral(".transfold-frames"));

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString program = scratch.filePath(QStringLiteral("signal%1").arg(signal));
        ASSERT_TRUE(QDir(scratch.path()).mkpath(program));
        // the signal comes while the second of the six frames is renamed into place
        const test::ProgramRun r =
            RunProbe(program, {QByteArray("LD_PRELOAD=") + FAILING_CALLS,
                               QByteArray("INTERRUPT_AT_RENAME=2:") + QByteArray::number(signal)});
        EXPECT_EQ(r.signal, signal) << "exit status " << r.status << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        auto placed = test::FolderContents(program + QStringLiteral("/AniBase"));
        EXPECT_EQ(placed.erase(QStringLiteral(".transfold-frames")), 1u);
        EXPECT_TRUE(placed == expected);
    }
}

// With close failing after the frames' bytes were written and synced, SAVE says why and leaves
// nothing: no frame, no temporary file, not the folder it made.
TEST(WindowSaveProcess, ACloseThatFailsAfterTheWritesIsAFailedSave)
{
    QTemporaryDir scratch;
    const QString program = scratch.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir(scratch.path()).mkpath(program));
    const test::ProgramRun r = RunProbe(program, {QByteArray("LD_PRELOAD=") + FAILING_CALLS, "FAIL_CLOSE=5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("fade01.bmp: cannot write (Input/output error)")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("fade**.bmp")) << r.out.toStdString();
    EXPECT_TRUE(test::FolderContents(program).empty());
}

} // namespace
