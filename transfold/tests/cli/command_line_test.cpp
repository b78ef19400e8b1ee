#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include "transfold/core/bmp_writer.h"
#include "transfold/cli/command_line.h"
#include "transfold/core/studio.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

struct CliRun {
    int status;
    QString out;
    QString err;
};

CliRun Cli(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int status = static_cast<int>(RunCommandLine(args, o, e));
    o.flush();
    e.flush();
    return {status, out, err};
}

QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CommandLine, HelpDescribesRenderAndSucceeds)
{
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"render", "--help"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("render -o DIR")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("--picture1")));
    }
}

TEST(CommandLine, DefaultRenderIsTheStartUpStateWithSixFrames)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("frames"));
    const CliRun r = Cli({"render", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList expected{"fade01.bmp", "fade02.bmp", "fade03.bmp",
                               "fade04.bmp", "fade05.bmp", "fade06.bmp"};
    EXPECT_EQ(Files(out), expected);
    // the same pixels as start-up, Draw and SAVE in the window
    Studio studio;
    StartUp(studio);
    studio.Draw(6);
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        studio.PicOut().setPicture(studio.AniImage()[static_cast<std::size_t>(k)]);
        EXPECT_EQ(Read(QDir(out).filePath(expected[k])), EncodeBmp(studio.PicOut().Image()));
    }
    EXPECT_EQ(QImage(QDir(out).filePath(expected[0])).width(), 360);
}

TEST(CommandLine, OptionsChooseEffectWidthTextsAndFont)
{
    QTemporaryDir dir;
    const CliRun r = Cli({"render", "--output=" + dir.path(), "--effect", "Wipe", "--width", "420", "--text1",
                          "Hello", "--text2=World", "--font", "DejaVu Sans"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Files(dir.path()).size(), 9);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("fade09.bmp"))).width(), 420);
    const CliRun stripes = Cli({"render", "-o", dir.filePath(QStringLiteral("s")), "--effect", "Stripe2"});
    ASSERT_EQ(stripes.status, 0);
    EXPECT_EQ(Files(dir.filePath(QStringLiteral("s"))).size(), 5);
}

TEST(CommandLine, PicturesSelectPictureModeWithSideZerosProportion)
{
    QTemporaryDir dir;
    const QString wide =
        test::WritePicture(dir, QStringLiteral("wide.png"), test::SolidPicture(400, 100, 0x000000FF));
    const QString out = dir.filePath(QStringLiteral("one"));
    ASSERT_EQ(Cli({"render", "-o", out, "--picture1", wide, "--effect", "0"}).status, 0);
    const QImage first(QDir(out).filePath(QStringLiteral("fade01.bmp")));
    EXPECT_EQ(first.size(), QSize(360, 90));
    EXPECT_EQ(first.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    const QString out2 = dir.filePath(QStringLiteral("two"));
    ASSERT_EQ(Cli({"render", "-o", out2, "--picture2", wide}).status, 0);
    const QImage last(QDir(out2).filePath(QStringLiteral("fade06.bmp")));
    EXPECT_EQ(last.size(), QSize(360, 288));
    EXPECT_EQ(last.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
}

TEST(CommandLine, BadArgumentsFailClearlyAndWriteNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("never"));
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("junk");
    }
    struct Case {
        QStringList args;
        int status;
        const char* mentions;
    };
    const Case cases[] = {
        {{}, 2, "render"},
        {{"paint"}, 2, "paint"},
        {{"render"}, 2, "-o"},
        {{"render", "-o"}, 2, "-o"},
        {{"render", "-o", out, "--width", "29"}, 2, "--width"},
        {{"render", "-o", out, "--width", "421"}, 2, "--width"},
        {{"render", "-o", out, "--width", "wide"}, 2, "wide"},
        {{"render", "-o", out, "--effect", "Spin"}, 2, "Spin"},
        {{"render", "-o", out, "--effect", "10"}, 2, "10"},
        {{"render", "-o", out, "--font", "No Such Face 123"}, 2, "No Such Face 123"},
        {{"render", "-o", out, "--frames", "3"}, 2, "--frames"},
        {{"render", "-o", out, "--text1"}, 2, "--text1"},
        {{"render", "-o", out, "--picture1", junk}, 1, "junk.jpg"},
        {{"render", "-o", out, "--picture2", dir.filePath(QStringLiteral("none.png"))}, 1, "none.png"},
        {{"render", "-o", out, "--picture1", dir.filePath(QStringLiteral("a.gif"))}, 1, "a.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QStringLiteral(" ")).toStdString());
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST(CommandLine, AnOutputThatIsAFileIsAFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("taken"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const CliRun r = Cli({"render", "-o", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(file));
}

TEST(CommandLine, ShortFirstCaptionIsDrawnThroughTheSecond)
{
    QTemporaryDir dir;
    const CliRun r =
        Cli({"render", "-o", dir.path(), "--text1", "", "--text2", "Only me", "--effect", "Fade1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    const QImage last(dir.filePath(QStringLiteral("fade07.bmp")));
    int yellow = 0;
    for (int y = 0; y < last.height(); ++y) {
        for (int x = 0; x < last.width(); ++x) {
            yellow += (last.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);
    const CliRun none =
        Cli({"render", "-o", dir.filePath(QStringLiteral("b")), "--text1", "a", "--text2", "b"});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.err.contains(QStringLiteral("shorter than 2")));
}
