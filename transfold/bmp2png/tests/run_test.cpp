/*
 * Runs the built converter as a child process on a folder of small bitmaps and checks its exit
 * code, both output streams and the PNG files it leaves. The fixture makes a fresh temporary
 * folder for each test, with two good bitmaps around a broken one. Expected pixels are not stored:
 * they are drawn again from the seed that made the bitmap, so a seed used in a check must match
 * the one used in the set-up.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    // Stays -1 when the program cannot start, runs past 30 seconds or crashes, so none of the
    // expected exit codes can match by accident.
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessRun RunConverter(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(BMP2PNG_EXE), args);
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
            // Blocks of 6 x 5 pixels, every third one yellow. The pixel (0, 0) is yellow for seed
            // 0, as 0 % 3 is 0, and blue for seed 1, so two frames cannot be mistaken for each
            // other.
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
        // A PNG with a palette loads in an indexed format, and images of different formats do not
        // compare equal, hence the conversion first.
        return !png.isNull() && png.convertToFormat(QImage::Format_RGB32) == Frame(seed);
    }
    QTemporaryDir dir;
    QString base;
};

TEST_F(ConverterRun, BadFileIsReportedAndTheOthersAreConverted)
{
    // QProcess starts the program without a shell, so the pattern arrives unexpanded and the
    // converter itself must match it.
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
    // The folder listing below is exact, so the bad bitmap has to go even though the pattern would
    // not match it.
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

    const ProcessRun badFlag = RunConverter({"-z", base + "/fade*.bmp"});
    EXPECT_EQ(badFlag.exitCode, 2);
    EXPECT_FALSE(QFile::exists(base + "/fade01.png"));

    const ProcessRun help = RunConverter({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("-8") && help.out.contains("-e") && help.out.contains("-i"));
}

} // namespace
