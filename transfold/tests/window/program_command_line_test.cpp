// SPDX-License-Identifier: GPL-3.0-or-later
// The transfold program itself run headless: quiet on success, wherever it is started from.
#include <csignal>
#include <cstdio>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "transfold/app/private_runtime_folder.h"
#include "transfold/tests/window/scoped_environment_variable.h"

namespace transfold::app::testing {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program with the environment of a login without a runtime folder (as from cron,
// ssh or a container) and without a display.
ProgramRun RunProgram(const QStringList& arguments, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("TMPDIR"), tmp);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TRANSFOLD_EXE), arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ProgramCommandLine, SucceedsWithoutAWordOnStderrWhenNoRuntimeFolderIsSet)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString frames = tmp.filePath(QStringLiteral("frames"));
    const QStringList commands[] = {
        {QStringLiteral("--help")},
        {QStringLiteral("render"), QStringLiteral("-o"), frames, QStringLiteral("--effect"),
         QStringLiteral("Wipe")},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(arguments, tmp.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, QString());
        EXPECT_FALSE(run.out.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(frames + QStringLiteral("/fade09.bmp")).isFile());
    // the private runtime folder is gone again: the temporary folder holds only the frames
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("frames")});
}

TEST(ProgramCommandLine, AnOptionAfterAPictureOrAnUnknownOneIsAUsageErrorWithoutAWindow)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QStringList commands[] = {
        {QStringLiteral("a.png"), QStringLiteral("--help")},
        {QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(arguments, tmp.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("transfold: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(arguments.last())) << run.err.toStdString();
    }
}

TEST(ProgramCommandLine, PrivateRuntimeFolderOnlyWhenNoneIsSet)
{
    const ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const ScopedEnvironmentVariable tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    QByteArray made;
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const PrivateRuntimeFolder folder;
        made = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_FALSE(made.isEmpty());
        const QFileInfo info(QFile::decodeName(made));
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(info.permissions() & 0x0077, QFileDevice::Permissions());
        EXPECT_TRUE(info.absolutePath() == tmp.path());
    }
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(made)));
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    {
        qputenv("XDG_RUNTIME_DIR", "/run/user/elsewhere");
        const PrivateRuntimeFolder folder;
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/elsewhere"));
        EXPECT_TRUE(QDir(tmp.path()).isEmpty()); // no folder of its own made
    }
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/elsewhere"));
}

// Standard output on a full disk: the help, the version and a render's report cannot be written, so
// the run ends with status 1 and says why on standard error (the frames are written all the same).
TEST(ProgramCommandLine, AStandardOutputThatCannotBeWrittenFailsTheRun)
{
    QTemporaryDir tmp;
    const QStringList commands[] = {
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
        {QStringLiteral("render"), QStringLiteral("-o"), tmp.filePath(QStringLiteral("frames"))},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TRANSFOLD_EXE), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                        .endsWith(QStringLiteral(
                            "transfold: standard output: cannot write (No space left on device)\n")));
    }
    EXPECT_TRUE(QFileInfo(tmp.filePath(QStringLiteral("frames/fade06.bmp"))).isFile());
}

// The runtime folder the program made for itself, in `tmp`; empty when there is none.
QStringList RuntimeFolders(const QString& tmp)
{
    return QDir(tmp).entryList({QStringLiteral("transfold-runtime-*")}, QDir::Dirs | QDir::Hidden);
}

// A signal that ends the program, in the window or in a long render, leaves no runtime folder: the
// program removes it and then ends by that signal, as it would have.
TEST(ProgramCommandLine, AnEndingSignalLeavesNoRuntimeFolder)
{
    const QStringList modes[] = {
        {},
        {QStringLiteral("render"), QStringLiteral("-o"), QStringLiteral("frames"), QStringLiteral("--width"),
         QStringLiteral("3840"), QStringLiteral("--maxstep"), QStringLiteral("99")},
    };
    for (const QStringList& arguments : modes) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1}) {
            SCOPED_TRACE(
                (arguments.isEmpty() ? QStringLiteral("window") : QStringLiteral("render")).toStdString() +
                " " + std::to_string(signal));
            QTemporaryDir tmp;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("TMPDIR"), tmp.path());
            QProcess process;
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(tmp.path());
            process.start(QStringLiteral(TRANSFOLD_EXE), arguments);
            ASSERT_TRUE(process.waitForStarted(10000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !RuntimeFolders(tmp.path()).isEmpty(); }, 10000));
            QTest::qWait(200); // past the start-up
            ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
            ASSERT_TRUE(process.waitForFinished(20000));
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit)
                << process.readAllStandardError().toStdString();
            EXPECT_EQ(RuntimeFolders(tmp.path()), QStringList());
        }
    }
}

// The window started from a login without a runtime folder says nothing about it.
TEST(ProgramWindow, StartsWithoutAWordAboutTheRuntimeFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.path()); // the user's own settings stay unread
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(tmp.path());
    process.start(QStringLiteral(TRANSFOLD_EXE), QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));
    // the window is up and idle once it has run its start-up; it is then closed from outside
    EXPECT_FALSE(process.waitForFinished(3000));
    process.kill();
    process.waitForFinished(10000);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_FALSE(err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("QStandardPaths"))) << err.toStdString();
}

// transfold FILE FILE: the files are read by their own bytes, whatever they are, and each one the
// window could not open is named on standard error.
TEST(ProgramWindow, NamesTheFilesItCouldNotOpenAndOpensANameThatIsNotUtf8)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray folder = QFile::encodeName(tmp.path());
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(tmp.filePath(QStringLiteral("plain.png"))));
    ASSERT_EQ(::rename((folder + "/plain.png").constData(), (folder + "/caf\xe9.png").constData()), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(tmp.path());
    // the shell hands the program the name's own bytes, which a QStringList cannot carry
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec \"$0\" \"$(printf 'caf\\351.png')\" missing.png"),
                   QStringLiteral(TRANSFOLD_EXE)});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(3000));
    process.kill();
    process.waitForFinished(10000);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("transfold: not opened: ")) &&
                err.contains(tmp.filePath("missing.png")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("caf"))) << err.toStdString();
}

} // namespace
} // namespace transfold::app::testing
