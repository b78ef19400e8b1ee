// SPDX-License-Identifier: GPL-3.0-or-later
// render's choices for banners: how pictures fill their masters, sizes in both modes, colours and
// one-character captions.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/surface.h"
#include "transfold/tests/cli/command_line_run.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using test::Cli;
using test::CliRun;

namespace {

// Runs render in process through Cli with banner arguments and judges it by exit status, captured
// text and the BMP frames left on disk. Each test owns a QTemporaryDir, so its inputs and frames
// go when the test ends. Input pictures are solid or banded, so a few sampled pixels show how a
// picture was scaled or cut, while captions are checked by counting pixels of one exact colour.
// Frame reopens a numbered file; Rgb and Count read it with red in the high byte, the reverse of
// the Color constants used to paint.
constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;

// 0xRRGGBB of a pixel of a written frame.
unsigned Rgb(const QImage& image, int x, int y)
{
    // QImage::pixel returns alpha in the top byte; without the mask an opaque red would read
    // 0xFFFF0000 and match no six-digit constant.
    return image.pixel(x, y) & 0xFFFFFFu;
}

QImage Frame(const QString& folder, int number)
{
    // Numbers start at 1 and are padded to two digits. A file that is missing gives a null image
    // of size 0 x 0, which is why tests assert the size before sampling pixels.
    return QImage(QDir(folder).filePath(QStringLiteral("fade%1.bmp").arg(number, 2, 10, QLatin1Char('0'))));
}

// A picture in three bands from top to bottom: red, green, white.
Picture RowThirds(int width, int height)
{
    Surface s(width, height);
    // Green is the ground that the two boxes leave uncovered, so it takes up the rounding: of 512
    // rows, red and white get 170 each and green 172.
    s.setBackColor(kGreen);
    s.FillBox(0, 0, width - 1, height / 3 - 1, kRed);
    s.FillBox(0, height - height / 3, width - 1, height - 1, kWhite);
    return s.Image();
}

} // namespace

// A 3:2 picture 1 gives masters of 360 x 240; a square picture 2 of three bands is stretched to
// that (the default), fitted whole between bands of side 2's background (blue), or cut top and
// bottom to cover it.
TEST(BannerCommand, FitChoosesHowThePicturesFillTheirMasters)
{
    QTemporaryDir dir;
    const QString landscape =
        test::WritePicture(dir, QStringLiteral("rocket.png"), test::SolidPicture(300, 200, kRed));
    const QString square = test::WritePicture(dir, QStringLiteral("astronaut.png"), RowThirds(512, 512));
    constexpr unsigned red = 0xFF0000, green = 0x00FF00, white = 0xFFFFFF, blue = 0x0000FF;
    struct Case {
        const char* fit;
        unsigned upper, lower, edge; // the last frame at (180, 70), (180, 170), (0, 120)
    };
    // In a 360 x 240 master, stretch makes each band about 80 rows, so row 70 is red, 120 green
    // and 170 white. Fit gives a 240 x 240 picture in columns 60 to 299, leaving column 0 to the
    // background. Fill scales to 360 x 360 and cuts 60 rows at top and bottom, so rows 70 and 170
    // come from 130 and 230, both inside green (about 120 to 240). The capitals show that case
    // does not matter.
    const Case cases[] = {
        {nullptr, red, white, green},
        {"stretch", red, white, green},
        {"fit", red, white, blue},
        {"FILL", green, green, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit ? c.fit : "default");
        const QString out = dir.filePath(c.fit ? QString::fromLatin1(c.fit) : QStringLiteral("default"));
        QStringList args{"render", "-o", out, "--picture1", landscape, "--picture2", square};
        // A null fit leaves the option out altogether, which tests the default apart from an
        // explicit "stretch".
        if (c.fit) {
            args << "--fit" << c.fit;
        }
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QImage last = Frame(out, 6);
        ASSERT_EQ(last.size(), QSize(360, 240)) << "picture 1's proportion";
        EXPECT_EQ(Rgb(last, 180, 70), c.upper);
        EXPECT_EQ(Rgb(last, 180, 170), c.lower);
        EXPECT_EQ(Rgb(last, 0, 120), c.edge);
        EXPECT_EQ(Rgb(Frame(out, 1), 0, 0), red) << "picture 1 fills its master in every fit";
    }
}

TEST(BannerCommand, BadBannerArgumentsFailClearlyAndWriteNothing)
{
    QTemporaryDir dir;
    // The folder is not created here, so its existence after a run would mean that render had
    // started writing before it checked its arguments.
    const QString out = dir.filePath(QStringLiteral("never"));
    const QString picture =
        test::WritePicture(dir, QStringLiteral("p.png"), test::SolidPicture(30, 20, kRed));
    struct Case {
        QStringList args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"render", "-o", out, "--picture1", picture, "--fit", "zoom"}, "zoom"},
        {{"render", "-o", out, "--picture1", picture, "--fit", ""}, "--fit"},
        {{"render", "-o", out, "--fit", "fill"}, "--fit is for Picture mode"},
        {{"render", "-o", out, "--color1", "red"}, "--color1 must be a colour written #RRGGBB"},
        {{"render", "-o", out, "--color2", "FFCC00"}, "--color2"},
        {{"render", "-o", out, "--back1", "#12345"}, "#12345"},
        {{"render", "-o", out, "--back2", "#12345G"}, "--back2"},
        {{"render", "-o", out, "--back2="}, "--back2"},
        {{"render", "-o", out, "--height", "3841"}, "--height"},
    };
    // The cases share one output folder; a case that created it would make the later ones fail as
    // well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QStringLiteral(" ")).toStdString());
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The banner sizes, and the limits, come out at exactly W x H in both modes: captions fitted inside
// and drawn (not blank), pictures filling their masters.
TEST(BannerCommand, BannerSizesAreMadeWithCaptionsAndWithPictures)
{
    QTemporaryDir dir;
    const QString photo = test::WritePicture(dir, QStringLiteral("photo.png"), RowThirds(640, 480));
    // 30 and 3840 are the ends of the accepted range; the bad-argument test above tries 3841.
    const QSize sizes[] = {{728, 90}, {468, 60}, {300, 250}, {1200, 628}, {30, 30}, {3840, 30}, {30, 3840}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QStringList dims{"--width", QString::number(size.width()), "--height",
                               QString::number(size.height())};
        const QString captions = dir.filePath(QStringLiteral("c%1x%2").arg(size.width()).arg(size.height()));
        const CliRun r = Cli(QStringList{"render", "-o", captions} + dims);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("of %1 x %2").arg(size.width()).arg(size.height())));
        const QImage first = Frame(captions, 1);
        ASSERT_EQ(first.size(), size);
        int white = 0;
        int ink = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                white += Rgb(first, x, y) == 0xFFFFFFu ? 1 : 0;
                // Ink is any pixel that is not black, so this count means something only while
                // side 1's default background is black.
                ink += Rgb(first, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "the caption is drawn, however small";
        // The limit is one percent of the area: 300 x 250 needs more than 750 pure white pixels.
        // Smaller or flatter sizes, such as 3840 x 30, are held only to having some ink.
        if (size.width() >= 300 && size.height() >= 60) {
            EXPECT_GT(white, size.width() * size.height() / 100) << "in solid white";
        }
        EXPECT_EQ(Frame(captions, 6).size(), size);

        const QString pictures = captions + QStringLiteral("p");
        ASSERT_EQ(Cli(QStringList{"render", "-o", pictures, "--picture1", photo, "--picture2", photo, "--fit",
                                  "fill"} +
                      dims)
                      .status,
                  0);
        const QImage last = Frame(pictures, 6);
        ASSERT_EQ(last.size(), size);
        // Fill keeps the picture's middle in the middle, and that lies in the green band. At 3840
        // x 30 the photo becomes 3840 x 2880, and the 30 rows kept are well inside green, rows 960
        // to 1919.
        EXPECT_EQ(Rgb(last, size.width() / 2, size.height() / 2), 0x00FF00u);
    }
}

namespace {

int Count(const QImage& image, unsigned rgb)
{
    // Only exact matches count, so blended edge pixels are left out, and a null image gives 0 and
    // fails the callers' lower limits.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += Rgb(image, x, y) == rgb ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// A command line has no typing to wait for: one character is a caption, drawn at once on each side.
TEST(BannerCommand, OneCharacterCaptionsAreDrawn)
{
    QTemporaryDir dir;
    const CliRun r = Cli({"render", "-o", dir.path(), "--text1", "A", "--text2", "B"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QImage first = Frame(dir.path(), 1);
    const QImage last = Frame(dir.path(), 6);
    EXPECT_GT(Count(first, 0xFFFFFF), 200) << "a white A";
    EXPECT_GT(Count(last, 0xFFFF00), 200) << "a yellow B";
    EXPECT_EQ(Rgb(last, 0, 0), 0x0000FFu);
}

// #RRGGBB colours for the captions and the masters' backgrounds, which also surround a fitted
// picture; the shadow blends the caption's colour with its background's.
TEST(BannerCommand, ColorsAndBackgroundsTakeRrggbb)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("c"));
    const CliRun r = Cli({"render", "-o", out, "--text1", "Sale", "--color1", "#FF0000", "--back1", "#00ff00",
                          "--color2", "#FFFFFF", "--back2", "#808080"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage first = Frame(out, 1);
    const QImage last = Frame(out, 6);
    EXPECT_EQ(Rgb(first, 0, 0), 0x00FF00u);
    EXPECT_GT(Count(first, 0xFF0000), 200);
    // Halfway between the two colours is 127.5 in red and in green; the expected pixel has red
    // rounded up and green down.
    EXPECT_GT(Count(first, 0x807F00), 50) << "the shadow: red 128, green 127, blue 0";
    EXPECT_EQ(Rgb(last, 0, 0), 0x808080u);
    EXPECT_GT(Count(last, 0xFFFFFF), 200);

    const QString tall =
        test::WritePicture(dir, QStringLiteral("tall.png"), test::SolidPicture(100, 300, kRed));
    const QString fitted = dir.filePath(QStringLiteral("f"));
    ASSERT_EQ(Cli({"render", "-o", fitted, "--picture2", tall, "--fit", "fit", "--back2", "#FFCC00"}).status,
              0);
    // The 1:3 picture keeps its shape in the wider master, so column 0 shows the background and
    // column 180 the picture.
    EXPECT_EQ(Rgb(Frame(fitted, 6), 0, 100), 0xFFCC00u);
    EXPECT_EQ(Rgb(Frame(fitted, 6), 180, 100), 0xFF0000u);
}
