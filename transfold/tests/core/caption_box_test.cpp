// SPDX-License-Identifier: GPL-3.0-or-later
// Captions fitted inside a fixed width x height, as banners need them.
#include <QRect>

#include <gtest/gtest.h>

#include "transfold/core/captions.h"
#include "transfold/core/studio.h"

using namespace transfold;

namespace {

// The smallest rectangle holding every pixel that differs from the master's background.
QRect Ink(const Surface& m)
{
    QRect ink;
    for (int y = 0; y < m.height(); ++y) {
        for (int x = 0; x < m.width(); ++x) {
            if (m.PixelAt(x, y) != static_cast<std::int64_t>(m.backColor())) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

TEST(CaptionBox, HeightFitShrinksByTheOverflowAndNeverGrows)
{
    const auto linear = [](double size) { return 1.5 * size; }; // 1.1 x 1.5 x s fits 90 up to 54.5
    struct Case {
        const char* name;
        double box, size;
        std::function<double(double)> measure;
        double expected;
    };
    const Case cases[] = {
        {"too tall", 90, 200, linear, 54},
        {"fits already", 90, 40, linear, 40},
        {"just inside", 100, 60, linear, 60},
        {"just past the edge", 98, 60, linear, 59},
        {"a measure that never shrinks stops at one point", 90, 300, [](double) { return 1000.0; }, 1},
        {"a measure with steps", 90, 100, [](double s) { return 1.5 * s + (s > 54 ? 10 : 0); }, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitCaptionHeight(c.box, c.size, c.measure), c.expected);
    }
}

// The banner sizes: both masters take W x H, and each caption lies inside, centred, at a size
// that fits both ways: the width decides for a tall box, the height for a flat one.
TEST(CaptionBox, BannerSizesFitEachCaptionInsideAndCentred)
{
    struct Case {
        int width, height;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {728, 90, "Transfold 1.0", "Welcome!"},
        {468, 60, "Summer sale", "Two\nlines"},
        {300, 250, "Hi", "A much longer caption"},
        {1200, 628, "Transfold 1.0", "Welcome!"},
        {30, 3840, "Tall", "Thin"},
        {3840, 30, "Wide", "Flat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Studio s;
        s.setWidthLimit(Studio::kMaxRenderWidth);
        s.setCaptionHeight(c.height);
        s.setCaptionText(Side::Left, QString::fromUtf8(c.left));
        s.setCaptionText(Side::Right, QString::fromUtf8(c.right));
        s.setSliderWidth(c.width);
        StartUp(s);
        // master 0 keeps the size it drew at (SetPicSize then gives it to master 1 as the start
        // of its next fit)
        const Surface& m0 = s.Master(0);
        EXPECT_LE(m0.TextWidth(s.caption(0).text), c.width);
        EXPECT_LE(1.1 * m0.TextHeight(s.caption(0).text), c.height);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const Surface& m = s.Master(i);
            ASSERT_EQ(m.width(), c.width);
            ASSERT_EQ(m.height(), c.height);
            const QRect ink = Ink(m);
            ASSERT_FALSE(ink.isEmpty()) << "drawn";
            EXPECT_LT(ink.bottom(), c.height - 1) << "nothing cut at the bottom";
            // centred, give or take the shadow's offset on the right and below and the glyphs'
            // own margins within their lines
            EXPECT_NEAR(ink.left(), c.width - 1 - ink.right(), 0.05 * c.width + 2);
            EXPECT_NEAR(ink.top(), c.height - 1 - ink.bottom(), 0.3 * ink.height() + 2);
        }
        // the flat boxes are decided by the height: the caption fills most of it
        if (c.height * 4 < c.width) {
            EXPECT_GT(1.1 * m0.TextHeight(s.caption(0).text), 0.85 * c.height);
        }
    }
}

// A caption made smaller for the height is the same caption at a smaller size: the same pixels as
// a master of its own height drawn without the box at that size, so nothing is scaled afterwards.
TEST(CaptionBox, TheHeightOnlyChoosesTheSizeAndDrawsAtIt)
{
    Studio boxed;
    boxed.setCaptionHeight(60);
    boxed.setSliderWidth(400);
    StartUp(boxed);
    const double size = boxed.Master(0).fontSize();

    Studio plain;
    plain.setSliderWidth(400);
    StartUp(plain);
    EXPECT_GT(plain.Master(0).fontSize(), size) << "the box is flatter than the caption wants";
    EXPECT_GT(plain.Master(0).height(), 60);

    Surface expected(400, 60);
    expected.setBackColor(boxed.Master(0).backColor());
    expected.setForeColor(boxed.Master(0).foreColor());
    expected.setFontName(boxed.Master(0).fontName());
    expected.setFontBold(true);
    expected.setFontSize(size);
    const QString text = boxed.caption(0).text;
    const double x = (400 - expected.TextWidth(text)) / 2.0;
    const double y = (60 - 1.1 * expected.TextHeight(text)) / 2.0;
    expected.setCurrentX(x);
    expected.setCurrentY(y);
    expected.PrintText(text, TextAlign::Centre);
    // the caption's own glyphs (not its shadow) lie where a plain drawing at that size puts them
    int same = 0;
    int glyphs = 0;
    for (int py = 0; py < 60; ++py) {
        for (int px = 0; px < 400; ++px) {
            if (expected.PixelAt(px, py) == static_cast<std::int64_t>(kWhite)) {
                ++glyphs;
                same += boxed.Master(0).PixelAt(px, py) == static_cast<std::int64_t>(kWhite) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(glyphs, 100);
    EXPECT_EQ(same, glyphs);
}
