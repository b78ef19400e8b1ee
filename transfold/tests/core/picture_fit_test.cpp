// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture_fit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/studio.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;
constexpr Color kBlue = 0x00FF0000;
constexpr Color kGrey = 0x00808080;

// A picture in three bands from top to bottom: red, green, blue, each a third of its height, so
// that a cut top and bottom shows as green alone.
Picture Thirds(int width, int height)
{
    Surface s(width, height);
    s.setBackColor(kGreen);
    s.FillBox(0, 0, width - 1, height / 3 - 1, kRed);
    s.FillBox(0, height - height / 3, width - 1, height - 1, kBlue);
    return s.Image();
}

// The colours of one column of a master from top to bottom, each once where it starts.
std::vector<std::int64_t> Column(const Surface& m, int x)
{
    std::vector<std::int64_t> seen;
    for (int y = 0; y < m.height(); ++y) {
        if (seen.empty() || seen.back() != m.PixelAt(x, y)) {
            seen.push_back(m.PixelAt(x, y));
        }
    }
    return seen;
}

} // namespace

TEST(PictureFit, BoxesKeepTheProportionAndCentreThePicture)
{
    struct Case {
        const char* name;
        int mw, mh, pw, ph;
        PictureFit fit;
        PictureBox box;
    };
    const Case cases[] = {
        {"stretch ignores the proportion", 360, 90, 100, 300, PictureFit::Stretch, {0, 0, 360, 90}},
        {"fit portrait into landscape", 360, 90, 100, 300, PictureFit::Fit, {165, 0, 30, 90}},
        {"fit landscape into portrait", 300, 250, 600, 100, PictureFit::Fit, {0, 100, 300, 50}},
        {"fit centres half to even", 360, 90, 100, 200, PictureFit::Fit, {158, 0, 45, 90}},
        {"fit of the masters' proportion", 360, 90, 400, 100, PictureFit::Fit, {0, 0, 360, 90}},
        {"within a pixel is the whole side", 360, 240, 1000, 668, PictureFit::Fit, {0, 0, 360, 240}},
        {"fill portrait into landscape", 360, 90, 100, 300, PictureFit::Fill, {0, -495, 360, 1080}},
        {"fill landscape into portrait", 300, 250, 600, 100, PictureFit::Fill, {-600, 0, 1500, 250}},
        {"fill of a tiny picture", 728, 90, 1, 1, PictureFit::Fill, {0, -319, 728, 728}},
        {"fit of a tiny picture", 728, 90, 1, 1, PictureFit::Fit, {319, 0, 90, 90}},
        {"an empty picture", 360, 90, 0, 0, PictureFit::Fit, {0, 0, 360, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureBox b = PictureBoxFor(c.mw, c.mh, c.pw, c.ph, c.fit);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.width, c.box.width);
        EXPECT_EQ(b.height, c.box.height);
    }
}

TEST(PictureFit, NamesAreTheCommandLinesInAnyCase)
{
    EXPECT_EQ(PictureFitNames(), (QStringList{"stretch", "fit", "fill"}));
    EXPECT_EQ(PictureFitNamed(QStringLiteral("FILL")), PictureFit::Fill);
    EXPECT_EQ(PictureFitNamed(QStringLiteral("Fit")), PictureFit::Fit);
    EXPECT_EQ(PictureFitNamed(QStringLiteral("stretch")), PictureFit::Stretch);
    EXPECT_FALSE(PictureFitNamed(QStringLiteral("zoom")));
    EXPECT_FALSE(PictureFitNamed(QString()));
    EXPECT_EQ(PictureFitName(PictureFit::Fill), QStringLiteral("fill"));
}

// Side 0's wide picture gives the masters 360 x 90; side 1's portrait picture of three bands is
// stretched, fitted between bands of its background colour, or cut to its middle band.
TEST(PictureFit, EachFitShowsTheSecondPictureAsItSays)
{
    QTemporaryDir dir;
    const QString wide =
        test::WritePicture(dir, QStringLiteral("wide.png"), test::HalvesPicture(400, 100, kRed, kGreen));
    const QString tall = test::WritePicture(dir, QStringLiteral("tall.png"), Thirds(100, 300));
    struct Case {
        PictureFit fit;
        std::vector<std::int64_t> middle; // column 180 of Master(1)
        std::vector<std::int64_t> edge;   // column 0
    };
    const Case cases[] = {
        {PictureFit::Stretch, {kRed, kGreen, kBlue}, {kRed, kGreen, kBlue}},
        {PictureFit::Fit, {kRed, kGreen, kBlue}, {kGrey}},
        {PictureFit::Fill, {kGreen}, {kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PictureFitName(c.fit).toStdString());
        Studio s;
        StartUp(s);
        s.pickColor(Side::Right, Swatch::Background, kGrey);
        s.setPictureFit(c.fit);
        ASSERT_TRUE(s.Drop(Side::Left, {wide}).ok());
        ASSERT_TRUE(s.Drop(Side::Right, {tall}).ok());
        EXPECT_EQ(s.Master(1).width(), 360);
        EXPECT_EQ(s.Master(1).height(), 90) << "side 0's proportion";
        EXPECT_EQ(Column(s.Master(1), 180), c.middle);
        EXPECT_EQ(Column(s.Master(1), 0), c.edge);
        // side 0's own proportion: every fit shows it whole, without a band
        EXPECT_EQ(s.Master(0).PixelAt(0, 0), kRed);
        EXPECT_EQ(s.Master(0).PixelAt(359, 89), kGreen);
    }
}

// The fit is a setting of its own: chosen in Picture mode it repaints both masters at once, and
// chosen in Strings mode it shows at the next switch to pictures, also after a width change.
TEST(PictureFit, ANewFitRepaintsPictureModeAndWaitsInStringsMode)
{
    QTemporaryDir dir;
    const QString tall = test::WritePicture(dir, QStringLiteral("tall.png"), Thirds(100, 300));
    Studio s;
    StartUp(s);
    ASSERT_TRUE(s.Drop(Side::Right, {tall}).ok()); // masters 360 x 288 from sample 0
    EXPECT_EQ(Column(s.Master(1), 0), (std::vector<std::int64_t>{kRed, kGreen, kBlue}));
    s.setPictureFit(PictureFit::Fit);
    EXPECT_EQ(Column(s.Master(1), 0), (std::vector<std::int64_t>{kBlue})) << "the background band";
    EXPECT_EQ(s.pictureFit(), PictureFit::Fit);

    s.setMode(MasterMode::Strings);
    const Picture caption = s.Master(1).Image();
    s.setPictureFit(PictureFit::Fill);
    EXPECT_EQ(s.Master(1).Image(), caption);
    s.ApplyWidth(200);
    s.setMode(MasterMode::Picture);
    EXPECT_EQ(s.Master(1).width(), 200);
    EXPECT_EQ(Column(s.Master(1), 0), (std::vector<std::int64_t>{kGreen}));
}
