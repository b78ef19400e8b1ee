// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/tests/bmp2png/bmp_fixtures.h"

namespace {

using bmp2png::test::Contents;
using bmp2png::test::Put;

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// How the converter is started: directly, under a file-size limit, as a user other than root, or
// with malloc filling fresh memory with a given byte.
struct Launch {
    int fileSizeBlocks = 0; // ulimit -f, in the shell's blocks; 0 for none
    bool asNobody = false;  // drops root's right to write anything (only when run as root)
    QString mallocPerturb;  // MALLOC_PERTURB_
    QStringList failing;    // settings of the preloaded library that makes system calls fail
};

ProcessRun RunConverter(const QStringList& args, const Launch& launch = {})
{
    QProcess process;
    if (!launch.mallocPerturb.isEmpty() || !launch.failing.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!launch.mallocPerturb.isEmpty()) {
            env.insert("MALLOC_PERTURB_", launch.mallocPerturb);
        }
        if (!launch.failing.isEmpty()) {
            env.insert("LD_PRELOAD", QStringLiteral(FAILING_CALLS));
            env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
            for (const QString& setting : launch.failing) {
                env.insert(setting.section('=', 0, 0), setting.section('=', 1));
            }
        }
        process.setProcessEnvironment(env);
    }
    if (launch.asNobody && geteuid() == 0) {
        process.setChildProcessModifier([] {
            if (setgid(65534) != 0 || setuid(65534) != 0) {
                _exit(126);
            }
        });
    }
    if (launch.fileSizeBlocks > 0) {
        process.start(
            "/bin/sh",
            QStringList{"-c", QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(launch.fileSizeBlocks),
                        QStringLiteral(BMP2PNG_EXE)} +
                args);
    } else {
        process.start(QStringLiteral(BMP2PNG_EXE), args);
    }
    ProcessRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QImage Frame(int seed)
{
    QImage image(36, 29, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, (x / 6 + y / 5 + seed) % 3 == 0 ? qRgb(255, 255, 0) : qRgb(0, 0, 255));
        }
    }
    return image;
}

// A folder, with spaces and non-ASCII letters in its name, holding fade01..fade03.bmp where
// fade02.bmp is not a bitmap.
class ConverterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + QStringLiteral("/Ani Base 保存");
        ASSERT_TRUE(QDir().mkpath(base));
        ASSERT_TRUE(Frame(0).save(base + "/fade01.bmp", "BMP"));
        QFile bad(base + "/fade02.bmp");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("BM but nothing more");
        bad.close();
        ASSERT_TRUE(Frame(1).save(base + "/fade03.bmp", "BMP"));
    }
    bool Converted(const QString& name, int seed) const
    {
        const QImage png(base + "/" + name, "PNG");
        return !png.isNull() && png.convertToFormat(QImage::Format_RGB32) == Frame(seed);
    }
    QTemporaryDir dir;
    QString base;
};
} // namespace

TEST_F(ConverterRun, BadFileIsReportedAndTheOthersAreConverted)
{
    const ProcessRun run = RunConverter({"-8", "-e", "-i", base + "/fade*.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Converted("fade01.png", 0));
    EXPECT_TRUE(Converted("fade03.png", 1));
    EXPECT_FALSE(QFile::exists(base + "/fade02.png"));
    EXPECT_TRUE(run.err.contains(base + "/fade02.bmp")) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].contains("fade01.png") && lines[0].contains("8-bit palette"));
    EXPECT_TRUE(lines[1].contains("fade03.png"));
    EXPECT_TRUE(run.err.contains("2 converted, 1 failed")) << run.err.toStdString();
}

TEST_F(ConverterRun, WithoutFlagsTheOthersAreStillConvertedQuietly)
{
    const ProcessRun run = RunConverter({base + "/fade*.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Converted("fade01.png", 0));
    EXPECT_TRUE(Converted("fade03.png", 1));
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("fade02.bmp"));
    EXPECT_FALSE(run.err.contains("converted,"));
}

TEST_F(ConverterRun, AllGoodFilesExitZeroAndTheBitmapsStay)
{
    ASSERT_TRUE(QFile::remove(base + "/fade02.bmp"));
    const ProcessRun run = RunConverter({"-8ei", base + "/fade0[13].bmp"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(QDir(base).entryList(QDir::Files),
              (QStringList{"fade01.bmp", "fade01.png", "fade03.bmp", "fade03.png"}));
}

TEST_F(ConverterRun, UsageErrorsAndHelp)
{
    const ProcessRun noMatch = RunConverter({"-e", base + "/none*.bmp"});
    EXPECT_EQ(noMatch.exitCode, 1);
    EXPECT_TRUE(noMatch.err.contains("none*.bmp"));
    EXPECT_FALSE(noMatch.err.contains("cannot be read")) << noMatch.err.toStdString();

    // a folder that is missing, or that the caller may not list, says so with the system's reason
    const ProcessRun noFolder = RunConverter({base + "/missing/*.bmp"});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_EQ(noFolder.err, QStringLiteral("bmp2png: no file matches %1/missing/*.bmp (its folder cannot be "
                                           "read: No such file or directory)\n")
                                .arg(base));
    const QString locked = base + "/locked";
    ASSERT_TRUE(QDir(base).mkdir("locked"));
    ASSERT_TRUE(QFile::copy(base + "/fade01.bmp", locked + "/fade01.bmp"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0711), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
        Launch nobody;
        nobody.asNobody = true;
        const ProcessRun unlisted = RunConverter({locked + "/*.bmp"}, nobody);
        if (unlisted.exitCode != -1 && unlisted.exitCode != 126) { // else nobody cannot start it here
            EXPECT_EQ(unlisted.exitCode, 1);
            EXPECT_TRUE(unlisted.err.contains("(its folder cannot be read: Permission denied)"))
                << unlisted.err.toStdString();
        }
    }

    const ProcessRun badFlag = RunConverter({"-z", base + "/fade*.bmp"});
    EXPECT_EQ(badFlag.exitCode, 2);
    EXPECT_FALSE(QFile::exists(base + "/fade01.png"));

    const ProcessRun help = RunConverter({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("-8") && help.out.contains("-e") && help.out.contains("-i"));
}

namespace {

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}
} // namespace

// A file-size limit, a failing fsync (a failing device, a full quota), a failing close and a
// failing rename: each
// is reported with the system's reason, and the earlier file stays with no temporary file beside it.
TEST(ConverterWrites, AFullDiskFailsWithItsReasonAndKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Noise(120, 100).save(dir.filePath("fade01.bmp"), "BMP"));
    struct Failure {
        const char* name;
        Launch launch;
        const char* reason;
    };
    // a limit of a few kilobytes, far below the converted file, fails its writes with EFBIG
    const Failure failures[] = {
        {"a file-size limit", {8, false, {}, {}}, "File too large"},
        {"fsync fails with EIO", {0, false, {}, {"FAIL_FSYNC=5"}}, "Input/output error"},
        {"fsync fails with ENOSPC", {0, false, {}, {"FAIL_FSYNC=28"}}, "No space left on device"},
        {"rename fails with EIO", {0, false, {}, {"FAIL_RENAME=1:5"}}, "Input/output error"},
        // NFS tells of a write the server could not make only when the file is closed
        {"close fails with EIO after the writes", {0, false, {}, {"FAIL_CLOSE=5"}}, "Input/output error"},
    };
    for (const Failure& f : failures) {
        for (const char* kind : {"png", "gif"}) {
            SCOPED_TRACE(std::string(f.name) + ", " + kind);
            const QString output = dir.filePath(QStringLiteral("fade01.%1").arg(kind));
            ASSERT_TRUE(Put(output, "the earlier file"));
            QStringList args{"-i", dir.filePath("fade01.bmp")};
            if (QByteArray(kind) == "gif") {
                args.prepend("--gif");
            }
            const ProcessRun run = RunConverter(args, f.launch);
            EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(output) && run.err.contains(f.reason)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            EXPECT_EQ(Contents(output), "the earlier file");
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"fade01.bmp", "fade01.gif", "fade01.png"}));
}

TEST(ConverterWrites, AReadOnlyOutputIsRefusedByName)
{
    QTemporaryDir dir;
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_TRUE(Noise(8, 8).save(dir.filePath("fade01.bmp"), "BMP"));
    const QString png = dir.filePath("fade01.png");
    ASSERT_TRUE(Put(png, "read-only"));
    ASSERT_EQ(chmod(QFile::encodeName(png).constData(), 0444), 0);
    Launch nobody;
    nobody.asNobody = true;
    const ProcessRun run = RunConverter({dir.filePath("fade01.bmp")}, nobody);
    if (geteuid() == 0 && (run.exitCode == -1 || run.exitCode == 126)) {
        GTEST_SKIP() << "the converter cannot be started as user nobody from where it was built";
    }
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(png + " is not writable")) << run.err.toStdString();
    EXPECT_EQ(Contents(png), "read-only");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"fade01.bmp", "fade01.png"}));
}

TEST(ConverterReads, DamagedRleBitmapsAreRefusedAndSkippedPixelsAreTheSameEveryRun)
{
    QTemporaryDir dir;
    bmp2png::test::BmpSpec spec;
    spec.compression = 1;
    spec.palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    spec.pixels = bmp2png::test::RleDeltaStream();
    ASSERT_TRUE(Put(dir.filePath("delta.bmp"), bmp2png::test::BmpFile(spec)));
    spec.pixels = bmp2png::test::RleEndOfLineStream();
    ASSERT_TRUE(Put(dir.filePath("eol.bmp"), bmp2png::test::BmpFile(spec)));
    spec.height = 3; // two rows of three, the stream cut before its end of bitmap
    spec.pixels = bmp2png::test::RleEndOfLineStream().left(6);
    ASSERT_TRUE(Put(dir.filePath("cut.bmp"), bmp2png::test::BmpFile(spec)));

    QList<QByteArray> outputs;
    for (const char* perturb : {"0", "85", "170"}) {
        SCOPED_TRACE(perturb);
        Launch perturbed;
        perturbed.mallocPerturb = perturb;
        const ProcessRun run = RunConverter({"-8", dir.filePath("*.bmp")}, perturbed);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(dir.filePath("cut.bmp") + ": truncated BMP file"))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("cut.png")));
        outputs << Contents(dir.filePath("delta.png")) + Contents(dir.filePath("eol.png"));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);
    const QImage delta(dir.filePath("delta.png"));
    EXPECT_EQ(delta.pixel(1, 1), qRgb(255, 0, 0)); // skipped by the delta: palette index 0
    EXPECT_EQ(delta.pixel(0, 0), qRgb(255, 0, 0)); // left out by the end of bitmap
}

TEST_F(ConverterRun, GifFlagWritesGifFramesBesideTheBitmaps)
{
    ASSERT_TRUE(QFile::remove(base + "/fade02.bmp"));
    const ProcessRun run = RunConverter({"-g", "-i", base + "/fade*.bmp"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(base).entryList(QDir::Files),
              (QStringList{"fade01.bmp", "fade01.gif", "fade03.bmp", "fade03.gif"}));
    EXPECT_TRUE(run.out.contains(base + "/fade01.gif: 36x29, GIF, 2 colours")) << run.out.toStdString();
    EXPECT_EQ(Contents(base + "/fade03.gif").left(6), "GIF89a");
    EXPECT_EQ(QImage(base + "/fade01.gif").convertToFormat(QImage::Format_RGB32), Frame(0));
}

// Standard output on a full disk: the -i lines and the help cannot be written, so the run ends with
// status 1 and says why on standard error; the files are converted all the same.
TEST_F(ConverterRun, AStandardOutputThatCannotBeWrittenFailsTheRun)
{
    ASSERT_TRUE(QFile::remove(base + "/fade02.bmp"));
    const QStringList runs[] = {{"-i", base + "/fade*.bmp"}, {"--help"}};
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(BMP2PNG_EXE), args);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
                  QStringLiteral("bmp2png: standard output: cannot write (No space left on device)\n"));
    }
    EXPECT_TRUE(Converted("fade01.png", 0));
}

// The second file's PNG is a FIFO, so the run waits on it after converting the first: the first
// file's line must already be out, not held in a buffer until the run ends (or is interrupted).
TEST_F(ConverterRun, EachFileIsReportedAsItIsDone)
{
    const QString fifo = base + "/fade03.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess process;
    process.start(QStringLiteral(BMP2PNG_EXE), {"-i", base + "/fade01.bmp", base + "/fade03.bmp"});
    ASSERT_TRUE(process.waitForStarted());
    const bool lineBeforeTheEnd = process.waitForReadyRead(10000);
    const QString early = QString::fromLocal8Bit(process.readAllStandardOutput());
    QByteArray png;
    {
        // lets the waiting run go on
        QFile reader(fifo);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        png = reader.readAll();
    }
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_TRUE(lineBeforeTheEnd);
    EXPECT_TRUE(early.startsWith(base + "/fade01.bmp -> ")) << early.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(Converted("fade01.png", 0));
    EXPECT_TRUE(png.startsWith("\x89PNG"));
}

namespace {

// The converter run in `folder` in the C locale, ended if it has not finished after 30 seconds.
ProcessRun RunInCLocale(const QString& folder, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(BMP2PNG_EXE), args);
    ProcessRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

// A pattern matches regular files only: a FIFO, a device link and a broken link among its matches
// are skipped and the run ends with 0; named, such a file (or an empty name) is refused by name. A
// name that is not UTF-8 is converted in the C locale, the PNG named with the same bytes.
TEST_F(ConverterRun, PatternsSkipWhatIsNoFileAndNamesKeepTheirBytesInAnyLocale)
{
    QTemporaryDir folder;
    const QString f = folder.path();
    ASSERT_TRUE(Frame(0).save(f + "/a.bmp", "BMP"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f + "/fifo.bmp").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(f + "/missing.bmp", f + "/broken.bmp"));
    ASSERT_TRUE(QFile::link("/dev/zero", f + "/zero.bmp"));
    const QByteArray latin1 = QFile::encodeName(f) + "/caf\xe9.bmp";
    ASSERT_TRUE(Frame(1).save(f + "/plain.bmp", "BMP"));
    ASSERT_EQ(::rename(QFile::encodeName(f + "/plain.bmp").constData(), latin1.constData()), 0);

    const ProcessRun pattern = RunInCLocale(f, {"-e", "-i", "*.bmp"});
    EXPECT_EQ(pattern.exitCode, 0) << pattern.err.toStdString();
    EXPECT_TRUE(pattern.err.isEmpty()) << pattern.err.toStdString();
    EXPECT_EQ(pattern.out.count("\n"), 2) << pattern.out.toStdString();
    EXPECT_EQ(Contents(f + "/a.png").isEmpty(), false);
    const QByteArray png = QFile::encodeName(f) + "/caf\xe9.png";
    struct stat info {};
    ASSERT_EQ(::stat(png.constData(), &info), 0);
    EXPECT_GT(info.st_size, 0);

    for (const char* name : {"fifo.bmp", "zero.bmp"}) {
        SCOPED_TRACE(name);
        const ProcessRun named = RunInCLocale(f, {name});
        EXPECT_EQ(named.exitCode, 1);
        EXPECT_EQ(named.err,
                  QStringLiteral("bmp2png: %1: not a regular file\n").arg(QString::fromUtf8(name)));
    }
    const ProcessRun empty = RunInCLocale(f, {""});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, QStringLiteral("bmp2png: an empty name names no file\n"));
}
