// SPDX-License-Identifier: GPL-3.0-or-later
// The window's SAVE as a started program: a signal that reaches it while SAVE puts its frames in
// place lets every frame be put in place, whole, and then ends the window as the signal asks; a
// close that fails after the writes (as NFS reports a failed write) is a failed SAVE.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProbeRun {
    int status = -1; // the exit status, or -1 when the probe did not exit
    int signal = 0;  // the signal that ended it, or 0
    QByteArray out;
};

// Starts the probe on `programFolder` with `environment` added ("NAME=VALUE").
ProbeRun RunProbe(const QString& programFolder, const std::vector<QByteArray>& environment)
{
    const QByteArray outPath = QFile::encodeName(programFolder + QStringLiteral("/../out.txt"));
    std::vector<QByteArray> argv{SAVE_PROBE, QFile::encodeName(programFolder)};
    std::vector<QByteArray> env{"LC_ALL=C", "QT_QPA_PLATFORM=offscreen",
                                "ASAN_OPTIONS=verify_asan_link_order=0"};
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argvPointers;
    for (QByteArray& a : argv) {
        argvPointers.push_back(a.data());
    }
    argvPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (QByteArray& e : env) {
        envPointers.push_back(e.data());
    }
    envPointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
    }
    ProbeRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            run.signal = WTERMSIG(status);
        }
    }
    QFile out(QFile::decodeName(outPath));
    if (out.open(QIODevice::ReadOnly)) {
        run.out = out.readAll();
    }
    return run;
}

// Every name in the folder and its bytes, hidden files included.
std::map<QString, QByteArray> Contents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(QDir(folder).filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return contents;
}

TEST(WindowSaveProcess, TheWindowEndsByTheSignalOnceEveryFrameIsInPlace)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("plain")));
    const ProbeRun plain = RunProbe(scratch.filePath(QStringLiteral("plain")), {});
    ASSERT_EQ(plain.status, 0);
    ASSERT_TRUE(plain.out.contains("fade**.bmp")) << plain.out.toStdString();
    const auto expected = Contents(scratch.filePath(QStringLiteral("plain/AniBase")));
    ASSERT_EQ(expected.size(), 6u);

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString program = scratch.filePath(QStringLiteral("signal%1").arg(signal));
        ASSERT_TRUE(QDir(scratch.path()).mkpath(program));
        // the signal comes while the second of the six frames is renamed into place
        const ProbeRun r =
            RunProbe(program, {QByteArray("LD_PRELOAD=") + FAILING_CALLS,
                               QByteArray("INTERRUPT_AT_RENAME=2:") + QByteArray::number(signal)});
        EXPECT_EQ(r.signal, signal) << "exit status " << r.status << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(Contents(program + QStringLiteral("/AniBase")) == expected);
    }
}

// With close failing after the frames' bytes were written and synced, SAVE says why and leaves
// nothing: no frame, no temporary file, not the folder it made.
TEST(WindowSaveProcess, ACloseThatFailsAfterTheWritesIsAFailedSave)
{
    QTemporaryDir scratch;
    const QString program = scratch.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir(scratch.path()).mkpath(program));
    const ProbeRun r = RunProbe(program, {QByteArray("LD_PRELOAD=") + FAILING_CALLS, "FAIL_CLOSE=5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("fade01.bmp: cannot write (Input/output error)")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("fade**.bmp")) << r.out.toStdString();
    EXPECT_TRUE(Contents(program).empty());
}

} // namespace
