// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/safe_write.h"
#include "transfold/bmp2png/tests/bmp_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace bmp2png {
namespace {

using bmp2png::test::Contents;
using bmp2png::test::Put;

// The pattern repeats only every 251 bytes (0, 131, 11, ...), a length that does not divide the
// usual buffer sizes, so a lost, doubled or shifted block changes the contents.
QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int k = 0; k < size; ++k) {
        bytes[k] = static_cast<char>(k * 131 % 251);
    }
    return bytes;
}

class SafeWrite : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Entries() const
    {
        // Hidden and System are needed to see everything a write may leave: names starting with a
        // dot, links that point nowhere, and FIFOs. Entries come sorted by name, which the
        // expected lists rely on.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    QTemporaryDir dir;
};

// Files may grow to `bytes` only while it lives; SIGXFSZ is ignored, so writes past it fail with
// EFBIG ("File too large") as they do on a full disk with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process, which would take the whole test run down
        // instead of letting the write return an error.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays, so an ordinary user's process may
        // raise the soft limit again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal gets its old action back, so there is no moment in
        // which a write past the limit could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(SafeWrite, AWriteThatFailsMidwayKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    const QString target = Path("fade01.png");
    ASSERT_TRUE(Put(target, "the earlier PNG"));
    // one size that stays in the device's buffer until flushed, one that is written through it
    for (const int size : {3000, 200000}) {
        SCOPED_TRACE(size);
        Status written;
        {
            // Both payloads are larger than 2048 bytes, so both must fail. The inner scope lifts
            // the limit before the checks, whose own output could otherwise run into it.
            const FileSizeLimit limit(2048);
            written = WriteFileSafely("fade01.bmp", target, Payload(size));
        }
        EXPECT_EQ(written.code(), StatusCode::Unwritable);
        EXPECT_TRUE(written.message().contains("fade01.bmp") && written.message().contains(target) &&
                    written.message().contains("File too large"))
            << written.message().toStdString();
        EXPECT_EQ(Contents(target), "the earlier PNG");
        EXPECT_EQ(Entries(), QStringList{"fade01.png"});
    }
}

TEST_F(SafeWrite, ALinkStaysALinkAndTheFileItNamesGetsTheBytes)
{
    ASSERT_TRUE(Put(Path("real.png"), "old"));
    ASSERT_TRUE(QFile::link(Path("real.png"), Path("fade01.png")));
    // The link is made before the file it names exists, so the second write has to create new.png
    // through it.
    ASSERT_TRUE(QFile::link(Path("new.png"), Path("dangling.png")));
    const QByteArray bytes = Payload(5000);
    ASSERT_TRUE(WriteFileSafely("a.bmp", Path("fade01.png"), bytes).ok());
    ASSERT_TRUE(WriteFileSafely("b.bmp", Path("dangling.png"), bytes).ok());
    EXPECT_TRUE(QFileInfo(Path("fade01.png")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("dangling.png")).isSymLink());
    EXPECT_EQ(Contents(Path("real.png")), bytes);
    EXPECT_EQ(Contents(Path("new.png")), bytes);
    EXPECT_EQ(Entries(), (QStringList{"dangling.png", "fade01.png", "new.png", "real.png"}));
}

TEST_F(SafeWrite, ADeviceIsWrittenIntoNeverReplacedAndItsFailureReported)
{
    // On /dev/full opening succeeds and writing fails with ENOSPC, so this tests a failure
    // reported by the device itself.
    ASSERT_TRUE(QFile::link("/dev/full", Path("full.png")));
    const Status full = WriteFileSafely("fade01.bmp", Path("full.png"), Payload(100));
    EXPECT_EQ(full.code(), StatusCode::Unwritable);
    EXPECT_TRUE(full.message().contains("No space left on device")) << full.message().toStdString();
    EXPECT_TRUE(QFileInfo(Path("full.png")).isSymLink());
    EXPECT_EQ(QFileInfo("/dev/full").isFile(), false);

    const QString fifo = Path("fifo.gif");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // More than the 65536 bytes a Linux pipe holds by default, so the write can finish only while
    // the other thread is reading.
    const QByteArray bytes = Payload(100000);
    QByteArray received;
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own. Its readAll returns once the writing end is closed.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly)) {
            received = in.readAll();
        }
    });
    const Status written = WriteFileSafely("fade01.bmp", fifo, bytes);
    // The join must come before received is looked at, as nothing else orders the two threads'
    // access to it.
    reader.join();
    EXPECT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_EQ(received, bytes);
    struct stat info {};
    ASSERT_EQ(lstat(fifo.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(), (QStringList{"fifo.gif", "full.png"}));
}

TEST_F(SafeWrite, AFolderAndTheSourceBehindALinkAreRefusedByName)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("fade01.png"));
    const Status folder = WriteFileSafely(Path("fade01.bmp"), Path("fade01.png"), Payload(10));
    EXPECT_EQ(folder.code(), StatusCode::Unwritable);
    EXPECT_TRUE(folder.message().contains(Path("fade01.png")) && folder.message().contains("folder"))
        << folder.message().toStdString();
    EXPECT_TRUE(QFileInfo(Path("fade01.png")).isDir());

    ASSERT_TRUE(Put(Path("fade02.bmp"), "the bitmap"));
    ASSERT_TRUE(QFile::link(Path("fade02.bmp"), Path("fade02.png")));
    // The source is given by its full path here, where other tests pass a bare name that matches
    // no file. Writing through the link would overwrite the bitmap that is being converted.
    const Status source = WriteFileSafely(Path("fade02.bmp"), Path("fade02.png"), Payload(10));
    EXPECT_EQ(source.code(), StatusCode::Unwritable);
    EXPECT_TRUE(source.message().contains("the file being converted")) << source.message().toStdString();
    EXPECT_EQ(Contents(Path("fade02.bmp")), "the bitmap");
}

} // namespace
// Under nohup SIGHUP arrives ignored, and it stays so; the signals left at their default get the
// cleanup. The dispositions are put back afterwards.
TEST(SignalCleanup, ASignalTheProcessIgnoresStaysIgnored)
{
    const int watched[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
    struct sigaction saved[std::size(watched)] = {};
    for (std::size_t k = 0; k < std::size(watched); ++k) {
        // With a null second argument sigaction only reads. The whole structure is saved, so flags
        // and mask come back as well as the handler.
        sigaction(watched[k], nullptr, &saved[k]);
    }
    // The starting dispositions are set explicitly, so the result does not depend on how the test
    // program was launched.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_IGN);
    RemoveTemporaryFilesOnSignals();
    const auto handler = [](int signal) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    EXPECT_EQ(handler(SIGHUP), SIG_IGN);
    EXPECT_NE(handler(SIGINT), SIG_DFL);
    EXPECT_NE(handler(SIGINT), SIG_IGN);
    EXPECT_EQ(handler(SIGTERM), handler(SIGINT));
    // The test never sets SIGXFSZ itself; the call is what has to leave it ignored, so that a
    // write past the limit returns an error.
    EXPECT_EQ(handler(SIGXFSZ), SIG_IGN);
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this loop and
    // later tests get their signals back.
    for (std::size_t k = 0; k < std::size(watched); ++k) {
        sigaction(watched[k], &saved[k], nullptr);
    }
}

} // namespace bmp2png
