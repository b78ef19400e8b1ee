// SPDX-License-Identifier: GPL-3.0-or-later
// One window per user, with real processes: a later start hands its files (made absolute
// against its own working folder) to the first and ends with status 0; a socket left by a
// process that died never blocks the next start; the socket's folder is the user's own.
#include "loopsmith/app/single_instance.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace loopsmith::test {
namespace {

// Sets an environment variable (or unsets it, for a null value) for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name),
          m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    ~ScopedVariable()
    {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode;
}

QString OwnName(const QString& base)
{
    return QDir(base).filePath(QStringLiteral("loopsmith-%1").arg(::geteuid()));
}

TEST(InstanceFolder, IsMadeMode0700AndRefusedUnlessAPlainFolderOfOurOwn)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString own = OwnName(base.path());
    const QByteArray name = QFile::encodeName(own);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        InstanceFault fault;
    };
    const auto reset = [&] {
        QFile::remove(own);
        QDir(own).removeRecursively();
    };
    std::vector<Case> cases = {
        {"missing: made", [] {}, InstanceFault::None},
        {"ours, 0700", [&] { ::mkdir(name.constData(), 0700); }, InstanceFault::None},
        {"ours, open to others", [&] { ::mkdir(name.constData(), 0700), ::chmod(name.constData(), 0755); },
         InstanceFault::ForeignFolder},
        {"a file", [&] { QFile(own).open(QIODevice::WriteOnly); }, InstanceFault::ForeignFolder},
        {"a link to a folder of ours",
         [&] {
             ::mkdir(QFile::encodeName(base.filePath(QStringLiteral("real"))).constData(), 0700);
             ::symlink(QFile::encodeName(base.filePath(QStringLiteral("real"))).constData(),
                       name.constData());
         },
         InstanceFault::ForeignFolder},
    };
    if (::geteuid() == 0) {
        cases.push_back(
            {"someone else's",
             [&] { ::mkdir(name.constData(), 0700), (void)::chown(name.constData(), 4242, 4242); },
             InstanceFault::ForeignFolder});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.prepare();
        const InstanceFolder folder = OwnFolderUnder(base.path());
        EXPECT_EQ(folder.fault, c.fault) << folder.message.toStdString();
        EXPECT_EQ(folder.path, own);
        if (c.fault == InstanceFault::None) {
            EXPECT_TRUE(S_ISDIR(ModeOf(own)));
            EXPECT_EQ(ModeOf(own) & 07777, 0700u);
        } else {
            EXPECT_TRUE(folder.message.contains(own));
        }
    }
}

TEST(InstanceFolder, TheRuntimeFolderWhenItIsOursElseOurOwnUnderTheTemporaryFolder)
{
    QTemporaryDir temp;
    QTemporaryDir runtime;
    ASSERT_TRUE(temp.isValid() && runtime.isValid());
    ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    {
        ScopedVariable unset("XDG_RUNTIME_DIR", QByteArray());
        const InstanceFolder folder = PrepareInstanceFolder();
        EXPECT_TRUE(folder.ok()) << folder.message.toStdString();
        EXPECT_EQ(folder.path, OwnName(temp.path()));
        // Qt then finds a runtime folder and has nothing to warn about
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder.path);
    }
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    {
        ScopedVariable set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(PrepareInstanceFolder().path, runtime.path());
    }
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
    {
        ScopedVariable set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(PrepareInstanceFolder().path, OwnName(temp.path()));
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), runtime.path()); // left as the user set it
    }
}

class TwoStarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid() && work.isValid());
        environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
    }

    void TearDown() override
    {
        for (auto& process : processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // A start of `program` with `arguments`, run from `folder`.
    QProcess& Start(const QString& program, const QStringList& arguments, const QString& folder)
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *processes.back();
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted(5000));
        return process;
    }

    // A first probe, once it listens.
    QProcess& StartFirst(const QStringList& files = {})
    {
        QProcess& first = Start(QStringLiteral(LOOPSMITH_PROBE), files, work.path());
        EXPECT_TRUE(first.waitForReadyRead(10000));
        EXPECT_TRUE(first.readLine().startsWith("listening ")) << first.readAllStandardError().toStdString();
        return first;
    }

    // The next line the first probe prints, without its line end.
    static QString NextLine(QProcess& first)
    {
        while (!first.canReadLine()) {
            if (!first.waitForReadyRead(10000)) {
                return QStringLiteral("(nothing)");
            }
        }
        return QString::fromUtf8(first.readLine()).trimmed();
    }

    // A later start from `folder`, which must hand over and end with status 0.
    void HandOver(const QStringList& files, const QString& folder)
    {
        QProcess& later = Start(QStringLiteral(LOOPSMITH_PROBE), files, folder);
        ASSERT_TRUE(later.waitForFinished(10000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_TRUE(later.readAllStandardOutput().isEmpty()); // it never listened itself
    }

    QTemporaryDir temp;
    QTemporaryDir work;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(TwoStarts, ALaterStartHandsItsFilesInOrderMadeAbsoluteAgainstItsOwnFolder)
{
    QProcess& first = StartFirst({QStringLiteral("own.gif")});
    const QString elsewhere = QDir(temp.path()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    HandOver({QStringLiteral("b.gif"), QStringLiteral("/pictures/a.gif"), QStringLiteral("sub/../c d.gif")},
             elsewhere);
    EXPECT_EQ(NextLine(first), QStringLiteral("files %1/b.gif|/pictures/a.gif|%1/c d.gif").arg(elsewhere));
    EXPECT_EQ(NextLine(first), QStringLiteral("raise"));
    HandOver({}, work.path()); // no files: the window only comes to the front
    EXPECT_EQ(NextLine(first), QStringLiteral("raise"));
    EXPECT_EQ(first.state(), QProcess::Running);
    // the socket lies in a folder of the user's own under the temporary folder
    EXPECT_TRUE(QFileInfo::exists(OwnName(temp.path()) + QStringLiteral("/loopsmith-window.socket")));
}

TEST_F(TwoStarts, ASocketLeftByAWindowThatDiedNeverBlocksTheNextStart)
{
    QProcess& dead = StartFirst();
    dead.kill(); // SIGKILL: nothing removes its socket
    ASSERT_TRUE(dead.waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(OwnName(temp.path()) + QStringLiteral("/loopsmith-window.socket")));
    QProcess& next = StartFirst();
    HandOver({QStringLiteral("/x.gif")}, work.path());
    EXPECT_EQ(NextLine(next), QStringLiteral("files /x.gif"));
}

TEST_F(TwoStarts, SixStartsAtOnceAfterADeadWindowGiveExactlyOneWindowThatGetsEveryOtherStartsFile)
{
    // a socket left by a window that died, which every start finds and may take over
    QProcess& dead = StartFirst();
    dead.kill();
    ASSERT_TRUE(dead.waitForFinished(5000));
    processes.clear();
    constexpr int kStarts = 6;
    std::vector<QProcess*> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(
            &Start(QStringLiteral(LOOPSMITH_PROBE), {QStringLiteral("/%1.gif").arg(i)}, work.path()));
    }
    const auto ended = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](QProcess* start) { return start->state() == QProcess::NotRunning; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended() >= kStarts - 1; }, 20000));
    QTest::qWait(200); // time for a second window to show itself, were there one
    QProcess* window = nullptr;
    int handedOver = 0;
    for (QProcess* start : starts) {
        if (start->state() == QProcess::NotRunning) {
            EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
            EXPECT_TRUE(start->readAllStandardOutput().isEmpty()) << "a start that ended never listened";
            ++handedOver;
        } else {
            EXPECT_EQ(window, nullptr) << "a second window";
            window = start;
        }
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(handedOver, kStarts - 1);
    EXPECT_TRUE(NextLine(*window).startsWith(QStringLiteral("listening ")));
    QStringList files;
    while (files.size() < kStarts - 1) {
        const QString line = NextLine(*window);
        if (line == QStringLiteral("(nothing)")) {
            break;
        }
        if (line.startsWith(QStringLiteral("files "))) {
            files << line.mid(6);
        }
    }
    EXPECT_EQ(files.size(), kStarts - 1) << files.join(QLatin1Char(' ')).toStdString();
}

// Someone who makes /tmp/loopsmith-UID first must not turn the one window off: the first start
// makes a private folder, says so, and records it where only the user may write, so that every
// later start finds the same window there without a word.
TEST_F(TwoStarts, AFolderSomeoneElseMadeFirstGivesWayToAPrivateFolderSaidOnce)
{
    const QString cache = temp.filePath(QStringLiteral("cache"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    const QByteArray planted = QFile::encodeName(OwnName(temp.path()));
    ASSERT_EQ(::mkdir(planted.constData(), 0777), 0);
    ::chmod(planted.constData(), 0777);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(planted.constData(), 4242, 4242), 0); // another user's, as a hostile one makes it
    }
    QProcess& first = Start(QStringLiteral(LOOPSMITH_PROBE), {}, work.path());
    const QString listening = NextLine(first);
    ASSERT_TRUE(listening.startsWith(QStringLiteral("listening ")))
        << first.readAllStandardError().toStdString();
    const QString socket = listening.mid(10);
    const QString folder = QFileInfo(socket).path();
    EXPECT_TRUE(folder.startsWith(OwnName(temp.path()) + QLatin1Char('-'))) << folder.toStdString();
    EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
    const QString said = QString::fromLocal8Bit(first.readAllStandardError());
    EXPECT_EQ(said.count(QStringLiteral("notice ")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(OwnName(temp.path())) && said.contains(folder)) << said.toStdString();
    QFile record(cache + QStringLiteral("/loopsmith/instance-folder"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFile::decodeName(record.readAll().trimmed()), folder);
    EXPECT_EQ(ModeOf(QFileInfo(record).path()) & 022, 0u);

    QProcess& later = Start(QStringLiteral(LOOPSMITH_PROBE), {QStringLiteral("/x.gif")}, work.path());
    ASSERT_TRUE(later.waitForFinished(10000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(later.readAllStandardError().isEmpty()) << "said once";
    EXPECT_EQ(NextLine(first), QStringLiteral("files /x.gif"));
    // the planted folder is left as it was
    EXPECT_EQ(ModeOf(OwnName(temp.path())) & 07777, 0777u);
}

TEST_F(TwoStarts, TheRealWindowTakesALaterStartsFilesAndSaysNothingAboutTheRuntimeFolder)
{
    // the window writes beside its program, so it runs from a copy in a folder of the test's
    const QString program = QDir(work.path()).filePath(QStringLiteral("loopsmith-window"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOOPSMITH_WINDOW_PROGRAM), program));
    // with its help page beside it, the copy keeps its files in its own folder, as a build does
    const QString help =
        QFileInfo(QStringLiteral(LOOPSMITH_WINDOW_PROGRAM)).dir().filePath(QStringLiteral("lsmhelp.htm"));
    ASSERT_TRUE(QFile::copy(help, QDir(work.path()).filePath(QStringLiteral("lsmhelp.htm"))));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), temp.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), temp.filePath(QStringLiteral("data")));
    QProcess& window = Start(program, {}, work.path());
    const QString socket = OwnName(temp.path()) + QStringLiteral("/loopsmith-window.socket");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 10000));
    QProcess& later = Start(program, {QStringLiteral("a.gif")}, work.path());
    ASSERT_TRUE(later.waitForFinished(10000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(window.state(), QProcess::Running);
    EXPECT_FALSE(later.readAllStandardError().contains("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("lsmpreview.htm"))));
    window.terminate();
    window.waitForFinished(5000);
    EXPECT_FALSE(window.readAllStandardError().contains("XDG_RUNTIME_DIR"));
}

} // namespace
} // namespace loopsmith::test
