// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/masks.h"

#include <cmath>

#include <gtest/gtest.h>

#include "transfold/core/effect_catalogue.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using transfold::test::AllPixels;
using transfold::test::CountPixels;
using transfold::test::RunSequence;
using transfold::test::SizeWorkspace;

namespace {

constexpr Color kA = 0x00204080; // first master
constexpr Color kB = 0x00C0A010; // second master

// A master whose row y has the colour y + 1 (so rows can be told apart).
void StripeRows(Surface& m)
{
    for (int y = 0; y < m.height(); ++y) {
        m.FillBox(0, y, m.width() - 1, y, static_cast<Color>(y + 1));
    }
}

// Length of the run of black pixels through (x, y) in the direction (dx, dy).
int BlackRun(const Surface& s, int x, int y, int dx, int dy)
{
    if (s.PixelAt(x, y) != kBlack) {
        return 0;
    }
    int n = 1;
    for (int k = 1; s.PixelAt(x + k * dx, y + k * dy) == kBlack; ++k) {
        ++n;
    }
    for (int k = 1; s.PixelAt(x - k * dx, y - k * dy) == kBlack; ++k) {
        ++n;
    }
    return n;
}

} // namespace

TEST(Masks, SlideAtStepZeroTakesColumnZeroFromTheSecondMaster)
{
    Workspace w;
    SizeWorkspace(w, 40, 30, kA, kB);
    const auto frames = RunSequence(w, 0, 8);
    for (int y = 0; y < 30; ++y) {
        ASSERT_EQ(frames[0].colorAt(0, y), kB) << y;
        ASSERT_EQ(frames[0].colorAt(1, y), kA) << y;
    }
    EXPECT_EQ(CountPixels(frames[0], kA), 39 * 30);
    // step 4 of 8: the box runs to r = 20, inclusive
    EXPECT_EQ(frames[4].colorAt(20, 0), kB);
    EXPECT_EQ(frames[4].colorAt(21, 0), kA);
    EXPECT_TRUE(AllPixels(frames[8], kB));
}

TEST(Masks, EveryEffectShowsItsDocumentedMasterAtItsEnds)
{
    struct Case {
        int ptn;
        Color atZero; // whole frame at step 0, or 0 when not whole
        Color atLast; // whole frame at step maxstep, or 0
    };
    const Case cases[] = {
        {0, 0, kB},  {1, kA, kB}, {2, kA, kB}, {3, kA, kB}, {4, kB, 0},
        {5, kB, kA}, {6, kA, kB}, {7, kA, kB}, {9, kA, kB}, {10, kA, kB},
    };
    for (const auto& [width, height] : {std::pair{40, 32}, {41, 33}, {21, 17}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ptn " << c.ptn << " at " << width << "x" << height);
            Workspace w;
            SizeWorkspace(w, width, height, kA, kB);
            const int maxstep = Effect(c.ptn == 10 ? 9 : c.ptn)->maxstep;
            const auto frames = RunSequence(w, c.ptn, maxstep);
            ASSERT_EQ(frames.size(), static_cast<std::size_t>(maxstep + 1));
            if (c.atZero != 0) {
                EXPECT_TRUE(AllPixels(frames.front(), c.atZero));
            }
            if (c.atLast != 0) {
                EXPECT_TRUE(AllPixels(frames.back(), c.atLast));
            }
            for (const Picture& f : frames) {
                if (c.ptn != 2) { // Fade1's grey masks mix the masters bit by bit
                    EXPECT_EQ(CountPixels(f, kA) + CountPixels(f, kB), width * height);
                }
            }
        }
    }
}

TEST(Masks, SecondMaskIsTheNotOfTheFirst)
{
    for (int ptn : {0, 1, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(ptn);
        Workspace w;
        SizeWorkspace(w, 37, 29, kA, kB);
        DrawMask(w, ptn, 2, 4);
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 37; ++x) {
                const auto m0 = w.Mask[0].PixelAt(x, y);
                ASSERT_TRUE(m0 == kBlack || m0 == kWhite);
                ASSERT_EQ(w.Mask[1].PixelAt(x, y), (~m0) & 0xFFFFFF) << x << "," << y;
            }
        }
    }
}

TEST(Masks, MergeIsFirstOrMaskZeroAndSecondOrMaskOne)
{
    struct Case {
        Color a, b, m0, m1;
    };
    const Case cases[] = {
        {0x00123456, 0x00ABCDEF, kBlack, kWhite},         {0x00123456, 0x00ABCDEF, kWhite, kBlack},
        {0x00123456, 0x00ABCDEF, 0x002A2A2A, 0x00D4D4D4}, {0x000F0F0F, 0x00F0F0F0, 0x00808080, 0x00808080},
        {0x00FF00FF, 0x0000FF00, 0x00010203, 0x00F0E0D0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << c.m0 << " " << c.m1);
        Workspace w;
        SizeWorkspace(w, 3, 2, c.a, c.b);
        w.Mask[0].setBackColor(c.m0);
        w.Mask[1].setBackColor(c.m1);
        MergePicture(w);
        EXPECT_TRUE(AllPixels(w.PicOut.Image(), (c.a | c.m0) & (c.b | c.m1)));
    }
}

TEST(Masks, Fade1GreyPairsForSixSteps)
{
    const GreyPair expected[] = {{0, 255}, {42, 212}, {85, 170}, {128, 128}, {170, 85}, {212, 42}, {255, 0}};
    Workspace w;
    SizeWorkspace(w, 4, 4, 0x00336699, 0x00CC9966);
    const auto frames = RunSequence(w, 2, 6);
    for (int step = 0; step <= 6; ++step) {
        SCOPED_TRACE(step);
        const GreyPair g = Fade1Greys(step, 6);
        EXPECT_EQ(g.g0, expected[step].g0);
        EXPECT_EQ(g.g1, expected[step].g1);
        const auto grey = [](int v) { return static_cast<Color>(v * 0x010101); };
        EXPECT_TRUE(AllPixels(frames[static_cast<std::size_t>(step)],
                              (0x00336699 | grey(g.g0)) & (0x00CC9966 | grey(g.g1))));
    }
    // the masks keep their last grey until Draw sets them white again
    EXPECT_EQ(w.Mask[0].backColor(), kWhite);
    EXPECT_EQ(w.Mask[1].backColor(), kBlack);
}

TEST(Masks, Circle1DotsGrowToTheirDiametersAndLeaveCellCentres)
{
    const int expected[] = {0, 4, 9, 13, 18, 22};
    for (int step = 0; step <= 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Circle1Diameter(step, 5), expected[step]);
        Workspace w;
        SizeWorkspace(w, 64, 48, kA, kB);
        DrawMask(w, 4, step, 5);
        // the dot at (32, 32), measured along its row and column on Mask(0) while dots stay apart
        const int d = expected[step];
        if (d > 0 && d < 16) {
            EXPECT_EQ(BlackRun(w.Mask[0], 32, 32, 1, 0), d);
            EXPECT_EQ(BlackRun(w.Mask[0], 32, 32, 0, 1), d);
        }
        EXPECT_EQ(w.PicOut.PixelAt(32, 32), d == 0 ? kB : kA);
        // the middle of a grid cell is reached by no dot, the last one included
        EXPECT_EQ(w.PicOut.PixelAt(24, 24), kB);
    }
}

TEST(Masks, Circle1DotsAreCentredOnTheGrid)
{
    Workspace w;
    SizeWorkspace(w, 64, 48, kA, kB);
    DrawMask(w, 4, 1, 5); // diameter 4: pixels 30 ... 33 around 32
    EXPECT_EQ(w.Mask[0].PixelAt(30, 32), kBlack);
    EXPECT_EQ(w.Mask[0].PixelAt(33, 32), kBlack);
    EXPECT_EQ(w.Mask[0].PixelAt(29, 32), kWhite);
    EXPECT_EQ(w.Mask[0].PixelAt(34, 32), kWhite);
    EXPECT_EQ(w.Mask[0].PixelAt(0, 0), kBlack); // the dot at the origin, cut by the edges
}

TEST(Masks, Circle2ReachesTheCornersOnlyWhenNotTallerThanWide)
{
    struct Case {
        int width, height;
        bool cornersFirst, edgeMiddlesFirst;
    };
    const Case cases[] = {
        {420, 336, true, true},
        {100, 100, true, true},
        {100, 130, false, true},
        {100, 150, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Workspace w;
        SizeWorkspace(w, c.width, c.height, kA, kB);
        const auto last = RunSequence(w, 5, 6).back();
        const int r = c.width - 1;
        const int b = c.height - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {r, 0}, {0, b}, {r, b}}) {
            EXPECT_EQ(last.colorAt(x, y), c.cornersFirst ? kA : kB) << x << "," << y;
        }
        for (const auto& [x, y] : {std::pair{c.width / 2, 0}, {c.width / 2, b}}) {
            EXPECT_EQ(last.colorAt(x, y), c.edgeMiddlesFirst ? kA : kB) << x << "," << y;
        }
        EXPECT_EQ(last.colorAt(c.width / 2, c.height / 2), kA);
    }
}

TEST(Masks, WipeStartsWithTheFirstMasterUnlessTallerThanRootThreeTimesWide)
{
    struct Case {
        int width, height;
        bool wholeFirst;
    };
    const Case cases[] = {{420, 336, true}, {50, 86, true}, {50, 88, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Workspace w;
        SizeWorkspace(w, c.width, c.height, kA, kB);
        const auto frames = RunSequence(w, 9, 8);
        EXPECT_EQ(AllPixels(frames.front(), kA), c.wholeFirst);
        EXPECT_EQ(frames.front().colorAt(0, 0), c.wholeFirst ? kA : kB);
        EXPECT_EQ(frames.front().colorAt(c.width - 1, c.height - 1), kA);
        EXPECT_TRUE(AllPixels(frames.back(), kB));
    }
}

TEST(Masks, WipeHalfwayTurnsAboutTheBottomRightCorner)
{
    Workspace w;
    SizeWorkspace(w, 100, 100, kA, kB);
    DrawMask(w, 9, 4, 8); // a quarter turn halfway: the boundary is the diagonal
    EXPECT_EQ(w.PicOut.PixelAt(90, 10), kB);
    EXPECT_EQ(w.PicOut.PixelAt(10, 90), kA);
    EXPECT_EQ(w.PicOut.PixelAt(98, 2), kB);
}

TEST(Masks, Slide2OverlapsTheMastersByOneRow)
{
    Workspace w;
    const int h = 16;
    SizeWorkspace(w, 5, h, kA, kB);
    StripeRows(w.Master[0]);
    const auto frames = RunSequence(w, 8, 8);
    // step 0: the first master moved up a row; the bottom row is the cleared Tmp(1), white here
    for (int y = 0; y < h - 1; ++y) {
        ASSERT_EQ(frames[0].colorAt(2, y), static_cast<Color>(y + 2)) << y;
    }
    EXPECT_EQ(frames[0].colorAt(2, h - 1), kWhite);
    // last step: the second master but for the bottom row, the first master's top row
    for (int y = 0; y < h - 1; ++y) {
        ASSERT_EQ(frames[8].colorAt(2, y), kB) << y;
    }
    EXPECT_EQ(frames[8].colorAt(2, h - 1), 1u);
    // step 4: d = 8; the second master's rows 8 ... 15 above the first master from row 7
    EXPECT_EQ(frames[4].colorAt(0, 6), kB);
    EXPECT_EQ(frames[4].colorAt(0, 7), 1u);
}

TEST(Masks, Slide2BottomRowShowsTheBackgroundLeftByTheLastMerge)
{
    Workspace w;
    SizeWorkspace(w, 4, 8, kA, kB);
    RunSequence(w, 0, 8); // a merge gives Tmp(1) the second master as its picture
    const auto frames = RunSequence(w, 8, 8);
    EXPECT_EQ(frames[0].colorAt(0, 7), kB);
}

TEST(Masks, StripesDrawEveryLineOrPairOfColumnsByStep)
{
    Workspace w;
    SizeWorkspace(w, 16, 12, kA, kB);
    const auto rows = RunSequence(w, 6, 4);
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(rows[1].colorAt(3, y), y % 4 < 1 ? kB : kA) << y;
        EXPECT_EQ(rows[3].colorAt(15, y), y % 4 < 3 ? kB : kA) << y;
    }
    const auto columns = RunSequence(w, 7, 4);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(columns[1].colorAt(x, 5), (x / 2) % 4 < 1 ? kB : kA) << x;
    }
}

TEST(Masks, MozikAndFade2SwitchTilesInDiagonalBands)
{
    Workspace w;
    SizeWorkspace(w, 60, 40, kA, kB);
    DrawMask(w, 1, 1, 5); // (i + j) mod 5 < 1: tiles (0, 0) and (1, 4)...
    EXPECT_EQ(w.PicOut.PixelAt(10, 10), kB);
    EXPECT_EQ(w.PicOut.PixelAt(30, 10), kA);
    EXPECT_EQ(w.PicOut.PixelAt(20, 20), kB); // the tile (0, 0) reaches 20 inclusive
    DrawMask(w, 3, 1, 4);                    // (2e + f) mod 4 < 1
    EXPECT_EQ(w.PicOut.PixelAt(0, 0), kB);
    EXPECT_EQ(w.PicOut.PixelAt(3, 3), kA);
}

TEST(Masks, UnknownEffectClearsMasksAndLeavesPicOut)
{
    Workspace w;
    SizeWorkspace(w, 8, 8, kA, kB);
    DrawMask(w, 0, 4, 8);
    const Picture before = w.PicOut.Image();
    for (int ptn : {-1, 11, 300}) {
        DrawMask(w, ptn, 1, 4);
        EXPECT_EQ(w.PicOut.Image(), before);
        EXPECT_TRUE(AllPixels(w.Mask[0].Image(), kWhite));
        EXPECT_TRUE(AllPixels(w.Mask[1].Image(), kWhite));
    }
}

TEST(Masks, YieldRunsOncePerMergeAndNotForSlide2)
{
    Workspace w;
    SizeWorkspace(w, 8, 8, kA, kB);
    int calls = 0;
    w.yieldHook = [&] { ++calls; };
    RunSequence(w, 6, 4);
    EXPECT_EQ(calls, 5);
    calls = 0;
    RunSequence(w, 8, 8);
    EXPECT_EQ(calls, 0);
}

// A maxstep of 0 counts as one step: every effect still composites a frame of the masters' size
// from their colours, and the same step drawn twice gives the same frame.
TEST(Masks, ZeroMaxstepDoesNotDivideByZero)
{
    Workspace w;
    SizeWorkspace(w, 8, 8, kA, kB);
    for (int ptn = 0; ptn <= 10; ++ptn) {
        SCOPED_TRACE(ptn);
        for (const int ofset : {0, 3}) {
            DrawMask(w, ptn, ofset, 0);
            const Picture first = w.PicOut.Image();
            ASSERT_EQ(first.width(), 8);
            ASSERT_EQ(first.height(), 8);
            DrawMask(w, ptn, ofset, 0);
            EXPECT_EQ(w.PicOut.Image(), first);
        }
    }
}
