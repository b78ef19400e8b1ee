// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/captions.h"

#include <gtest/gtest.h>

#include "transfold/tests/core/test_support.h"

using namespace transfold;
using transfold::test::CountPixels;

namespace {

// Masters as the window starts them, in an installed face.
void StartMasters(Workspace& w, int width)
{
    // Colours are 0x00BBGGRR, so the first master starts black and the second blue, both 160 high.
    // Tests below rely on 160 as the height before any caption is drawn.
    test::SizeWorkspace(w, width, 160, kBlack, 0x00FF0000);
    // White on black and yellow on blue are also the first two pairs in the BlendColor test. Both
    // blend to 0x007F7F80.
    w.Master[0].setForeColor(kWhite);
    w.Master[1].setForeColor(0x0000FFFF);
    for (Surface& m : w.Master) {
        // The tests measure real text widths and count ink pixels, so the face must be one that is
        // installed.
        m.setFontName(QStringLiteral("DejaVu Sans"));
        m.setFontSize(36);
        m.setFontBold(true);
    }
}

// Both captions get the same shadow setting. The index in the array matches the index of the
// master it is drawn on.
std::array<CaptionSide, 2> Sides(const QString& a, const QString& b, bool shadow = true)
{
    return {CaptionSide{a, shadow}, CaptionSide{b, shadow}};
}

} // namespace

TEST(CaptionFit, WorkedExampleOnA360PixelMaster)
{
    // The expected sizes follow floor(0.9506 * width * size / textWidth): 360 * 36 * 0.9506 / 200
    // is 61.6, so 61. Starting from 61 with a text 340 wide gives 61.4, so 61 again, and the size
    // has settled.
    EXPECT_EQ(FitFontSize(360, 36, 200), 61);
    EXPECT_EQ(FitFontSize(360, 61, 340), 61);
    // The callback stands in for measuring text. It answers 200 for the starting size and 340 for
    // whatever size the first pass chose, so the second pass works from a new measurement.
    const FitResult fit = FitCaption(360, 36, [](double size) { return size == 36 ? 200.0 : 340.0; });
    EXPECT_EQ(fit.afterFirstPass, 61);
    EXPECT_EQ(fit.final, 61);
}

TEST(CaptionFit, ProportionalTextEndsNearItsShareOfTheWidth)
{
    // Text exactly 4 pixels wide per point is 144 at size 36 and 340 at size 85.
    const FitResult fit = FitCaption(360, 36, [](double size) { return 4.0 * size; });
    EXPECT_EQ(fit.afterFirstPass, 85); // floor(360 * 34.92 / 146.94)
    // The target is 342.2 pixels. Flooring loses less than one point, worth 4 pixels here, so the
    // result must lie above 338.2; size 85 gives 340.
    EXPECT_LE(4.0 * fit.final, 0.9506 * 360);
    EXPECT_GT(4.0 * fit.final, 0.9506 * 360 - 4.0);
}

TEST(CaptionFit, NothingToDivideByKeepsTheSizeAndTinyFitsStopAtOnePoint)
{
    // A text width of zero or less can't be divided by, so the size comes back unchanged.
    EXPECT_EQ(FitFontSize(360, 36, 0), 36);
    EXPECT_EQ(FitFontSize(360, 36, -5), 36);
    // 30 * 2 * 0.9506 / 5000 is about 0.01, which floors to 0 and is raised to the minimum of 1.
    EXPECT_EQ(FitFontSize(30, 2, 5000), 1);
    const FitResult fit = FitCaption(30, 36, [](double size) { return 500.0 * size; });
    EXPECT_EQ(fit.final, 1);
}

TEST(CaptionFit, HeightIsElevenTenthsOfTheTallerCaption)
{
    // 1.1 * 70 is 77 whichever caption is the taller, so the order of the arguments must not
    // matter.
    EXPECT_DOUBLE_EQ(CaptionsHeight(70, 55), 77);
    EXPECT_DOUBLE_EQ(CaptionsHeight(55, 70), 77);
    EXPECT_DOUBLE_EQ(ShadowOffset(40), 2.5);
}

TEST(Captions, FewerThanTwoCharactersInTheAskingCaptionDrawsNothing)
{
    // The emoji is one character but takes two UTF-16 units in a QString, so a plain size() check
    // would let it through.
    for (const QString& text : {QString(), QStringLiteral("A"), QStringLiteral("\U0001F600")}) {
        Workspace w;
        StartMasters(w, 360);
        // The last argument is the index of the asking caption. It is the short one here, and the
        // valid text on the other side does not rescue the call.
        EXPECT_FALSE(DrawCaptions(w, Sides(text, QStringLiteral("Welcome")), 0));
        // A refused call must leave the master as it was: same height, same font size and no ink.
        // The length check therefore has to come before any resizing or fitting.
        EXPECT_EQ(w.Master[0].height(), 160);
        EXPECT_EQ(w.Master[0].fontSize(), 36);
        EXPECT_EQ(CountPixels(w.Master[0].Image(), kBlack), 360 * 160);
    }
}

TEST(Captions, BothMastersTakeTheTallerCaptionsHeightAndFitTheWidth)
{
    Workspace w;
    StartMasters(w, 360);
    const auto sides = Sides(QStringLiteral("Transfold 1.0"), QStringLiteral("Two\nlines"));
    ASSERT_TRUE(DrawCaptions(w, sides, 0));
    // DrawCaptions leaves the fitted font set on each master, so measuring afterwards gives the
    // heights that decided the size. A taller caption of 58, for example, gives 63.8 and a height
    // of 64.
    const int h0 = w.Master[0].TextHeight(sides[0].text);
    const int h1 = w.Master[1].TextHeight(sides[1].text);
    EXPECT_EQ(w.Master[0].height(), static_cast<int>(std::nearbyint(1.1 * std::max(h0, h1))));
    EXPECT_EQ(w.Master[1].height(), w.Master[0].height());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int t = w.Master[i].TextWidth(sides[i].text);
        EXPECT_LE(t, 360);
        // The lower bound shows that the font was really enlarged; the fit aims at about 342 of
        // the 360 pixels.
        EXPECT_GT(t, 300);
    }
}

TEST(Captions, AnEmptyOtherCaptionKeepsItsSizeAndDoesNotFail)
{
    Workspace w;
    StartMasters(w, 360);
    // Here the second caption asks, so only that one needs two characters. The empty first caption
    // gives no width to fit and its font stays at 36.
    ASSERT_TRUE(DrawCaptions(w, Sides(QString(), QStringLiteral("Welcome")), 1));
    EXPECT_EQ(w.Master[0].fontSize(), 36);
    // The area is read back from the master because its height has changed from 160 by now.
    EXPECT_EQ(CountPixels(w.Master[0].Image(), kBlack), w.Master[0].width() * w.Master[0].height());
    EXPECT_GT(CountPixels(w.Master[1].Image(), 0x0000FFFF), 100);
}

TEST(Captions, ShadowIsDrawnInTheBlendedColorOnlyWhenTicked)
{
    for (const bool shadow : {true, false}) {
        SCOPED_TRACE(shadow);
        Workspace w;
        StartMasters(w, 360);
        ASSERT_TRUE(
            DrawCaptions(w, Sides(QStringLiteral("Transfold"), QStringLiteral("Welcome"), shadow), 0));
        // The blend has red 128 but green and blue 127, so a plain grey edge pixel of the white
        // text can't be mistaken for shadow.
        const int blended0 = CountPixels(w.Master[0].Image(), BlendColor(kWhite, kBlack));
        const int blended1 = CountPixels(w.Master[1].Image(), BlendColor(0x0000FFFF, 0x00FF0000));
        EXPECT_EQ(blended0 > 50, shadow);
        EXPECT_EQ(blended1 > 50, shadow);
        EXPECT_GT(CountPixels(w.Master[0].Image(), kWhite), 100);
    }
}

TEST(Captions, CaptionIsCentred)
{
    Workspace w;
    StartMasters(w, 360);
    // The shadow is off because it would add ink on one side and upset the margins being compared.
    ASSERT_TRUE(DrawCaptions(w, Sides(QStringLiteral("HIH"), QStringLiteral("HIH"), false), 0));
    const Surface& m = w.Master[0];
    // The extremes start inverted, so the first ink pixel replaces all four.
    int left = m.width();
    int right = -1;
    int top = m.height();
    int bottom = -1;
    for (int y = 0; y < m.height(); ++y) {
        for (int x = 0; x < m.width(); ++x) {
            if (m.PixelAt(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // "H" has equal side bearings, so ink margins left and right match within a few pixels
    EXPECT_NEAR(left, m.width() - 1 - right, 4);
    // The ink must stay clear of the first and last rows, so neither edge cuts the text.
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, m.height() - 1);
}
