// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail part-way, special targets, links and read-only files, through the frame files
// and the single BMP writer.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include "transfold/core/bmp_writer.h"
#include "transfold/core/frame_files.h"
#include "transfold/core/output_file.h"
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

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

struct FailingWrite {
    const char* name;
    std::function<void(const QString& target)> prepare; // makes `target` fail when written
    std::function<FileSizeLimit*()> limit;              // a limit for the write, or nullptr
    const char* cause;
};

const FailingWrite kFailingWrites[] = {
    {"a link to /dev/full",
     [](const QString& target) {
         QFile::remove(target);
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), target));
     },
     [] { return static_cast<FileSizeLimit*>(nullptr); }, "No space left on device"},
    {"a file-size limit below the frame's size", [](const QString&) {},
     [] { return new FileSizeLimit(2000); }, "File too large"},
};

} // namespace

// Each failure names its cause; every earlier file is as it was and no temporary file is left.
TEST(WritesThatFail, FrameFilesKeepTheEarlierFilesAndLeaveNoTemporaryFile)
{
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3, 0x101010)).ok());
        const QString third = dir.filePath(QStringLiteral("fade03.bmp"));
        c.prepare(third);
        const QByteArray old1 = Read(dir.filePath(QStringLiteral("fade01.bmp")));
        const QByteArray old2 = Read(dir.filePath(QStringLiteral("fade02.bmp")));
        const QStringList before = Names(dir.path());
        Result<QStringList> r{QStringList()};
        {
            const std::unique_ptr<FileSizeLimit> limit(c.limit());
            r = SaveFrameFiles(dir.path(), Frames(3, 0x404040));
        }
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.code(), StatusCode::Unwritable);
        EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.cause))) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QStringLiteral("fade0"))) << r.message().toStdString();
        EXPECT_EQ(Read(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
        EXPECT_EQ(Read(dir.filePath(QStringLiteral("fade02.bmp"))), old2);
        EXPECT_EQ(Names(dir.path()), before);
    }
}

TEST(WritesThatFail, OneBitmapKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frame.bmp"));
        ASSERT_TRUE(WriteBmpFile(path, test::SolidPicture(40, 30, 0x123456)).ok());
        c.prepare(path);
        // a link to a device keeps pointing there; reading /dev/full would never end
        const bool link = QFileInfo(path).isSymLink();
        const QByteArray old = link ? QByteArray() : Read(path);
        const QStringList before = Names(dir.path());
        Status s;
        {
            const std::unique_ptr<FileSizeLimit> limit(c.limit());
            s = WriteBmpFile(path, test::SolidPicture(40, 30, 0x654321));
        }
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.cause))) << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(path)) << s.message().toStdString();
        if (link) {
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/full"));
        } else {
            EXPECT_EQ(Read(path), old);
        }
        EXPECT_EQ(Names(dir.path()), before);
    }
}

// A FIFO among the frame names is written into and stays a FIFO; a link stays a link and its file
// gets the frame.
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
    EXPECT_EQ(Read(real), EncodeBmp(frames[2]));
    EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("fade01.bmp"), QStringLiteral("fade02.bmp"),
                                              QStringLiteral("fade03.bmp"), QStringLiteral("real.bmp")}));
}

// A read-only frame file is refused by name, as cp refuses it, and nothing is replaced; a folder
// in a frame's place too.
TEST(SpecialTargets, AReadOnlyFrameOrAFolderInItsPlaceIsRefusedByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SaveFrameFiles(dir.path(), Frames(3, 0x101010)).ok());
    const QByteArray old1 = Read(dir.filePath(QStringLiteral("fade01.bmp")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("fade04.bmp")));
    Result<QStringList> r = SaveFrameFiles(dir.path(), Frames(4, 0x404040));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), dir.filePath(QStringLiteral("fade04.bmp")) + QStringLiteral(" is a folder"));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("fade01.bmp"))), old1);

    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write a read-only file";
    }
    const QString second = dir.filePath(QStringLiteral("fade02.bmp"));
    ASSERT_TRUE(QFile::setPermissions(second, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray old2 = Read(second);
    r = SaveFrameFiles(dir.path(), Frames(3, 0x404040));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), second + QStringLiteral(" is not writable"));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("fade01.bmp"))), old1);
    EXPECT_EQ(Read(second), old2);
    EXPECT_EQ(WriteBmpFile(second, Frames(1, 0)[0]).message(), second + QStringLiteral(" is not writable"));
}

namespace {
volatile std::sig_atomic_t g_hangups = 0;
extern "C" void CountHangup(int)
{
    g_hangups = g_hangups + 1;
}
} // namespace

// Frames are renamed into place under SignalsHeld: an interrupt raised then is delivered only
// once the hold ends, never between two renames.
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
    std::signal(SIGHUP, previous);
}
