// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer, as each of its callers uses it: the frame set, a single bitmap and a converted
// file that must never replace its source. Writes that fail part-way, special targets, links
// (planted, looping), read-only files, long and non-UTF-8 names, and signals.
#include "transfold/core/output_file.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/bmp_writer.h"
#include "transfold/core/frame_files.h"
#include "transfold/core/native_name.h"
#include "transfold/core/signals_held.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

std::vector<Picture> Frames(int n, Color base)
{
    std::vector<Picture> frames;
    for (int k = 0; k < n; ++k) {
        frames.push_back(test::SolidPicture(40, 30, static_cast<Color>(base + k * 20)));
    }
    return frames;
}

QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int k = 0; k < size; ++k) {
        bytes[k] = static_cast<char>(k * 131 % 251);
    }
    return bytes;
}

bool Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every name in the folder, hidden ones (temporary files) included.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// While it lives, a file may not grow past `bytes`, and going past fails with EFBIG ("File too
// large") instead of the signal SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// One caller of the writer: it writes `bytes` (or frames) to `path` in `folder`.
struct Writer {
    const char* name;
    std::function<Status(const QString& folder, const QString& path, int size)> write;
};

const Writer kWriters[] = {
    {"the frame set",
     [](const QString& folder, const QString&, int size) {
         return static_cast<Status>(SaveFrameFiles(folder, Frames(3, static_cast<Color>(size))));
     }},
    {"a single bitmap",
     [](const QString&, const QString& path, int size) {
         return WriteBmpFile(path, test::SolidPicture(size / 30 + 1, 30, 0x654321));
     }},
    {"a converted file",
     [](const QString& folder, const QString& path, int size) {
         OutputFile file(path, QDir(folder).filePath(QStringLiteral("source.bmp")));
         Status s = file.open();
         s = s.ok() ? file.write(Payload(size)) : s;
         return s.ok() ? file.commit() : s;
     }},
};

struct FailingWrite {
    const char* name;
    std::function<void(const QString& target)> prepare; // makes `target` fail when written
    rlim_t limit;                                       // a file-size limit for the write, or 0
    int size;                                           // bytes (about) the write takes
    const char* cause;
};

const FailingWrite kFailingWrites[] = {
    {"a link to /dev/full",
     [](const QString& target) {
         QFile::remove(target);
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), target));
     },
     0, 3000, "No space left on device"},
    // one write that stays in a buffer until flushed, one that goes through it
    {"a file-size limit below a small write", [](const QString&) {}, 2000, 3000, "File too large"},
    {"a file-size limit below a large write", [](const QString&) {}, 2000, 200000, "File too large"},
};

} // namespace

// Each failure names its file and cause; every earlier file is as it was and no temporary file is
// left, whichever caller wrote.
TEST(WritesThatFail, KeepTheEarlierFilesAndLeaveNoTemporaryFile)
{
    for (const Writer& w : kWriters) {
        for (const FailingWrite& c : kFailingWrites) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            QTemporaryDir dir;
            ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3, 0x101010)).ok());
            ASSERT_TRUE(Put(dir.filePath(QStringLiteral("source.bmp")), "the bitmap"));
            const QString target = dir.filePath(QStringLiteral("fade03.bmp"));
            c.prepare(target);
            const QByteArray old1 = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
            const bool link = QFileInfo(target).isSymLink(); // reading /dev/full would never end
            const QByteArray old3 = link ? QByteArray() : test::FileBytes(target);
            const QStringList before = Names(dir.path());
            Status s;
            {
                const std::unique_ptr<FileSizeLimit> limit(c.limit != 0 ? new FileSizeLimit(c.limit)
                                                                        : nullptr);
                s = w.write(dir.path(), target, c.size);
            }
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(s.code(), StatusCode::Unwritable);
            EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.cause))) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains(QStringLiteral("fade0"))) << s.message().toStdString();
            EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
            if (link) {
                EXPECT_EQ(QFileInfo(target).symLinkTarget(), QStringLiteral("/dev/full"));
            } else {
                EXPECT_EQ(test::FileBytes(target), old3);
            }
            EXPECT_EQ(Names(dir.path()), before);
        }
    }
}

// A FIFO among the frame names is written into and stays a FIFO; a link stays a link and its file
// gets the bytes, a dangling one makes the file it names.
TEST(SpecialTargets, AFifoIsWrittenIntoAndALinkKeptWhileItsFileIsReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fade02.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString real = dir.filePath(QStringLiteral("real.bmp"));
    ASSERT_TRUE(WriteBmpFile(real, test::SolidPicture(2, 2, 0)).ok());
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("fade03.bmp"))));

    QByteArray received;
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            received = in.readAll();
        }
    });
    const auto frames = Frames(3, 0x202020);
    const Result<QStringList> r = SaveFrameFiles(dir.path(), frames);
    reader.join();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(received, EncodeBmp(frames[1]));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("fade03.bmp"))).isSymLink());
    EXPECT_EQ(test::FileBytes(real), EncodeBmp(frames[2]));
    EXPECT_EQ(Names(dir.path()), (QStringList{QString::fromLatin1(kFrameSetRecordName),
                                              QStringLiteral("fade01.bmp"), QStringLiteral("fade02.bmp"),
                                              QStringLiteral("fade03.bmp"), QStringLiteral("real.bmp")}));

    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("new.png")), dir.filePath(QStringLiteral("dangling.png"))));
    ASSERT_TRUE(WriteWholeFile(dir.filePath(QStringLiteral("dangling.png")), Payload(5000)).ok());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("dangling.png"))).isSymLink());
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("new.png"))), Payload(5000));
}

// Refusals name the file and replace nothing: a folder in the target's place, a read-only file (as
// cp refuses it), the converter's own source behind a link, a link another user planted in a
// shared sticky folder, and a loop of links, which stays as it was.
TEST(SpecialTargets, RefusalsNameTheFileAndLeaveItAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3, 0x101010)).ok());
    const QByteArray old1 = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fade04.bmp")));
    Result<QStringList> r = SaveFrameFiles(dir.path(), Frames(4, 0x404040));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), dir.filePath(QStringLiteral("fade04.bmp")) + QStringLiteral(" is a folder"));
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);

    const QString source = dir.filePath(QStringLiteral("fade02.bmp"));
    const QString png = dir.filePath(QStringLiteral("fade02.png"));
    ASSERT_TRUE(QFile::link(source, png));
    const QByteArray oldSource = test::FileBytes(source);
    OutputFile converted(png, source);
    const Status refusedSource = converted.open();
    EXPECT_EQ(refusedSource.code(), StatusCode::Unwritable);
    EXPECT_TRUE(refusedSource.message().startsWith(source + QStringLiteral(": cannot write ") + png))
        << refusedSource.message().toStdString();
    EXPECT_TRUE(refusedSource.message().contains(QStringLiteral("the file being converted")));
    EXPECT_EQ(test::FileBytes(source), oldSource);
    OutputFile intoFolder(dir.filePath(QStringLiteral("fade04.bmp")), source);
    EXPECT_TRUE(intoFolder.open().message().contains(QStringLiteral("it is a folder")));

    const QString loop1 = dir.filePath(QStringLiteral("loop1.png"));
    const QString loop2 = dir.filePath(QStringLiteral("loop2.png"));
    ASSERT_TRUE(QFile::link(loop2, loop1));
    ASSERT_TRUE(QFile::link(loop1, loop2));
    const Status loop = WriteWholeFile(loop1, Payload(10));
    EXPECT_EQ(loop.code(), StatusCode::Unwritable);
    EXPECT_TRUE(loop.message().contains(loop1 + QStringLiteral(" is a loop of symbolic links")))
        << loop.message().toStdString();
    EXPECT_EQ(QFileInfo(loop1).symLinkTarget(), loop2);
    EXPECT_EQ(QFileInfo(loop2).symLinkTarget(), loop1);

    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user and write past a read-only one";
    }
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    ASSERT_TRUE(Put(victim, "another user's file"));
    const QString planted = shared + QStringLiteral("/fade01.bmp");
    ASSERT_TRUE(QFile::link(victim, planted));
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    r = SaveFrameFiles(shared, Frames(2, 0x404040));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(planted + QStringLiteral(" is a symbolic link of another user")))
        << r.message().toStdString();
    EXPECT_EQ(test::FileBytes(victim), "another user's file");
    EXPECT_EQ(Names(shared), QStringList{QStringLiteral("fade01.bmp")});
    OutputFile converted2(planted, source);
    EXPECT_TRUE(converted2.open().message().contains(planted +
                                                     QStringLiteral(" is a symbolic link of another user")));
    EXPECT_EQ(test::FileBytes(victim), "another user's file");
    // the folder's owner's own link is followed, as the kernel follows it
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 0, 0), 0);
    EXPECT_TRUE(SaveFrameFiles(shared, Frames(2, 0x404040)).ok());
    EXPECT_EQ(test::FileBytes(victim), EncodeBmp(Frames(2, 0x404040)[0]));
}

// In a shared sticky folder another user's file cannot be renamed over: the frame set that would
// replace it is refused by name before anything is written, and no kept copy of it (which the
// caller could not remove again) stays beside it. Runs as a second user, which only root can be.
TEST(SpecialTargets, AnotherUsersFileInASharedFolderIsRefusedAndNothingStaysBesideIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user and write as a third";
    }
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString theirs = shared + QStringLiteral("/fade02.bmp");
    ASSERT_TRUE(Put(theirs, "another user's file"));
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0666), 0);
    ASSERT_EQ(::seteuid(65533), 0);
    const Result<QStringList> r = SaveFrameFiles(shared, Frames(3, 0x404040));
    const QStringList names = Names(shared);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(
        r.message().contains(theirs + QStringLiteral(" is a file of another user in a shared folder")))
        << r.message().toStdString();
    EXPECT_EQ(test::FileBytes(theirs), "another user's file");
    EXPECT_EQ(names, QStringList{QStringLiteral("fade02.bmp")});
}

TEST(SpecialTargets, AReadOnlyTargetIsRefusedByName)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write a read-only file";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3, 0x101010)).ok());
    const QByteArray old1 = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
    const QString second = dir.filePath(QStringLiteral("fade02.bmp"));
    ASSERT_TRUE(QFile::setPermissions(second, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray old2 = test::FileBytes(second);
    const Result<QStringList> r = SaveFrameFiles(dir.path(), Frames(3, 0x404040));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), second + QStringLiteral(" is not writable"));
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
    EXPECT_EQ(test::FileBytes(second), old2);
    EXPECT_EQ(WriteBmpFile(second, Frames(1, 0)[0]).message(), second + QStringLiteral(" is not writable"));
    OutputFile converted(second, dir.filePath(QStringLiteral("fade02.x")));
    EXPECT_EQ(converted.open().message(), dir.filePath(QStringLiteral("fade02.x")) + QStringLiteral(": ") +
                                              second + QStringLiteral(" is not writable"));
}

// A relative name taken in a current folder that was removed meanwhile leads nowhere: it is refused
// with the reason, never written into the root folder as if the name began there.
TEST(Names, ARelativeNameInARemovedCurrentFolderIsRefused)
{
    QTemporaryDir dir;
    const QByteArray back = QFile::encodeName(QDir::currentPath());
    const QByteArray gone = QFile::encodeName(dir.filePath(QStringLiteral("gone")));
    ASSERT_EQ(::mkdir(gone.constData(), 0755), 0);
    ASSERT_EQ(::chdir(gone.constData()), 0);
    ASSERT_EQ(::rmdir(gone.constData()), 0);
    const QString file = QStringLiteral("transfold-test-probe-%1.gif").arg(::getpid());
    const QString folder = QStringLiteral("transfold-test-probe-%1").arg(::getpid());
    const Status written = WriteWholeFile(file, Payload(10));
    const Result<QStringList> saved = SaveFrameFiles(folder, Frames(2, 0x404040));
    ASSERT_EQ(::chdir(back.constData()), 0);
    const bool inRoot =
        QFileInfo::exists(QStringLiteral("/") + file) || QFileInfo::exists(QStringLiteral("/") + folder);
    QFile::remove(QStringLiteral("/") + file);
    QDir(QStringLiteral("/") + folder).removeRecursively();
    EXPECT_FALSE(inRoot);
    for (const Status& s : {written, static_cast<const Status&>(saved)}) {
        EXPECT_EQ(s.code(), StatusCode::Unwritable);
        EXPECT_TRUE(s.message().contains(QStringLiteral("the current folder cannot be found")))
            << s.message().toStdString();
    }
}

// A name as long as the folder takes still gets its bytes through a shorter temporary name; a name
// that is not UTF-8 reaches the system as its own bytes.
TEST(Names, LongAndNonUtf8NamesAreWrittenAsTheyAre)
{
    QTemporaryDir dir;
    const QString longName = dir.filePath(QString(251, QLatin1Char('n')) + QStringLiteral(".png"));
    const Status written = WriteWholeFile(longName, Payload(100));
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_EQ(test::FileBytes(longName), Payload(100));
    EXPECT_EQ(Names(dir.path()).size(), 1);

    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.png";
    const QString name = NameFromNative(latin1);
    EXPECT_EQ(NativeName(name), latin1);
    ASSERT_TRUE(WriteWholeFile(name, Payload(10)).ok());
    struct stat st {};
    EXPECT_EQ(::stat(latin1.constData(), &st), 0);
    EXPECT_EQ(st.st_size, 10);
    EXPECT_EQ(ShownName(name),
              QFile::decodeName(QFile::encodeName(dir.path())) + QStringLiteral("/caf\uFFFD.png"));
}

namespace {
volatile std::sig_atomic_t g_hangups = 0;
extern "C" void CountHangup(int)
{
    g_hangups = g_hangups + 1;
}
} // namespace

// Frames are renamed into place under SignalsHeld: an interrupt raised then is delivered only
// once the hold ends, never between two renames, or is taken to be reported.
TEST(SignalsHeld, AnInterruptWaitsUntilTheHoldEnds)
{
    const auto previous = std::signal(SIGHUP, CountHangup);
    g_hangups = 0;
    {
        const SignalsHeld held;
        std::raise(SIGHUP);
        EXPECT_EQ(g_hangups, 0);
    }
    EXPECT_EQ(g_hangups, 1);
    std::raise(SIGHUP);
    EXPECT_EQ(g_hangups, 2);
    {
        SignalsHeld held;
        std::raise(SIGHUP);
        EXPECT_EQ(held.takePending(), SIGHUP);
        EXPECT_EQ(held.takePending(), 0);
    }
    EXPECT_EQ(g_hangups, 2);
    std::signal(SIGHUP, previous);
}

// Under nohup SIGHUP arrives ignored, and it stays so; the signals left at their default get the
// cleanup, which removes a temporary file being written before the process ends by the signal.
TEST(SignalCleanup, AnInterruptRemovesTheTemporaryFileAndAnIgnoredSignalStaysIgnored)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.png"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_IGN);
        RemoveTemporaryFilesOnSignals();
        struct sigaction now {};
        sigaction(SIGHUP, nullptr, &now);
        const bool hangupIgnored = now.sa_handler == SIG_IGN;
        sigaction(SIGXFSZ, nullptr, &now);
        const bool fileSizeIgnored = now.sa_handler == SIG_IGN;
        OutputFile file(target);
        if (!hangupIgnored || !fileSizeIgnored || !file.open().ok() || !file.write(Payload(100)).ok()) {
            ::_exit(3);
        }
        std::raise(SIGHUP); // ignored: the write goes on
        std::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGTERM);
    EXPECT_EQ(Names(dir.path()), QStringList());
}

// A signal sent to the process may reach any thread that does not block it. When another thread
// receives one while a thread holds the signals, the cleanup waits for the hold: the file being
// put in place is still there, and once the hold ends the process ends by that signal with the
// temporary file removed and the empty folder it made taken away.
TEST(SignalCleanup, ASignalAnotherThreadReceivesDuringAHoldWaitsForIt)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.filePath(QStringLiteral("made")));
    const QByteArray temporary = folder + "/.fade01.bmp.tmp-x";
    const QByteArray marker = QFile::encodeName(dir.filePath(QStringLiteral("held")));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGTERM, SIG_DFL);
        RemoveTemporaryFilesOnSignals();
        if (::mkdir(folder.constData(), 0700) != 0) {
            ::_exit(3);
        }
        const int madeSlot = RegisterMadeFolder(folder);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const int fileSlot = RegisterTemporaryFile(temporary);
        if (fd < 0 || madeSlot < 0 || fileSlot < 0) {
            ::_exit(3);
        }
        ::close(fd);
        {
            const SignalsHeld held;
            std::thread receiver([] {
                sigset_t all;
                sigemptyset(&all);
                pthread_sigmask(SIG_SETMASK, &all, nullptr);
                pthread_kill(pthread_self(), SIGTERM);
            });
            receiver.join();
            // still here, and so is the file: the hold is not cut short
            struct stat info {};
            if (::stat(temporary.constData(), &info) == 0) {
                ::close(::open(marker.constData(), O_WRONLY | O_CREAT, 0600));
            }
        }
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGTERM);
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("held")});
}
