// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/surface.h"

#include <numbers>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "transfold/tests/core/test_support.h"

using namespace transfold;
using transfold::test::CountPixels;

namespace {

// Draws on small Surfaces and reads the pixels back, one at a time with PixelAt, as totals with
// CountPixels over an Image() snapshot, or as the first and last hit along a row or column. The
// surfaces are small enough for most expected numbers to be worked out by hand. Cases with
// different pens or colours use a fresh Surface, because draw width, fill style and colours stay
// set between calls.
constexpr Color kRed = 0x000000FF;
constexpr Color kGreen = 0x0000FF00;

// The pixels of one colour on row y, as the first and last x, or (-1, -1).
std::pair<int, int> RowExtent(const Surface& s, int y, Color c)
{
    int first = -1, last = -1;
    for (int x = 0; x < s.width(); ++x) {
        if (s.PixelAt(x, y) == c) {
            // The first hit is kept while last moves on with each hit, so a gap between the two
            // does not show in the result.
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The same search down column x, giving the first and last y, or (-1, -1) when the colour is
// absent.
std::pair<int, int> ColumnExtent(const Surface& s, int x, Color c)
{
    int first = -1, last = -1;
    for (int y = 0; y < s.height(); ++y) {
        if (s.PixelAt(x, y) == c) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

TEST(Surface, FillBoxIncludesBothCornersInEitherOrder)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Surface s(10, 10);
        if (reversed) {
            s.FillBox(5, 6, 2, 3, kRed);
        } else {
            s.FillBox(2, 3, 5, 6, kRed);
        }
        // Columns 2 to 5 and rows 3 to 6, ends included, make 4 by 4 pixels.
        EXPECT_EQ(CountPixels(s.Image(), kRed), 4 * 4);
        EXPECT_EQ(s.PixelAt(2, 3), kRed);
        EXPECT_EQ(s.PixelAt(5, 6), kRed);
        EXPECT_EQ(s.PixelAt(6, 6), kWhite);
        EXPECT_EQ(s.PixelAt(5, 7), kWhite);
    }
}

TEST(Surface, RealCoordinatesRoundHalfToEven)
{
    struct Case {
        double x;
        int pixel;
    };
    // 1.5 and 2.5 both land on 2, while 3.49 and 3.51 show that other values go to the nearest
    // pixel. -0.5 rounds to 0 and is therefore drawn, not clipped away.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.49, 3}, {3.51, 4}, {-0.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Surface s(8, 1);
        // With both corners at the same point the box is a single pixel, which shows where the
        // coordinate went.
        s.FillBox(c.x, 0, c.x, 0, kRed);
        EXPECT_EQ(RowExtent(s, 0, kRed), std::make_pair(c.pixel, c.pixel));
    }
}

TEST(Surface, FillBoxIsClippedAndUsesForeColorByDefault)
{
    Surface s(4, 4);
    s.setForeColor(kGreen);
    // Clipping leaves columns 0 and 1 and all four rows, 8 pixels. With no colour given, the fore
    // colour is used.
    s.FillBox(-100, -100, 1, 100);
    EXPECT_EQ(CountPixels(s.Image(), kGreen), 2 * 4);
    s.FillBox(10, 10, 20, 20, kRed);
    EXPECT_EQ(CountPixels(s.Image(), kRed), 0);
}

TEST(Surface, ClearRestoresPictureAndZeroesCurrentPoint)
{
    Surface s(6, 4);
    s.setBackColor(kRed);
    // The picture is smaller than the surface, so Clear has to bring back both it and the back
    // colour around it.
    s.setPicture(test::SolidPicture(3, 2, kGreen));
    // Covers everything in black, so that any pixel Clear missed would stand out.
    s.FillBox(0, 0, 5, 3, kBlack);
    s.setCurrentX(4);
    s.setCurrentY(2);
    s.Clear();
    EXPECT_EQ(s.PixelAt(2, 1), kGreen);
    // One pixel right of the 3 x 2 picture; the next check is one pixel below it.
    EXPECT_EQ(s.PixelAt(3, 1), kRed);
    EXPECT_EQ(s.PixelAt(2, 2), kRed);
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 0);
}

TEST(Surface, SettingBackColorRefillsButKeepsCurrentPoint)
{
    Surface s(3, 3);
    s.FillBox(0, 0, 2, 2, kBlack);
    s.setCurrentX(2);
    s.setBackColor(kGreen);
    // All nine pixels change, so earlier drawing is wiped as by Clear, but the current point is
    // kept.
    EXPECT_EQ(CountPixels(s.Image(), kGreen), 9);
    EXPECT_EQ(s.currentX(), 2);
}

TEST(Surface, ResizeKeepsContentTopLeftAndFillsNewAreaWithBackColor)
{
    Surface s(4, 4);
    s.setBackColor(kRed);
    s.FillBox(0, 0, 3, 3, kGreen);
    // Wider and lower in one call: columns 4 and 5 are new, rows 2 and 3 are cut off.
    s.setSize(6, 2);
    EXPECT_EQ(s.width(), 6);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.PixelAt(3, 1), kGreen);
    EXPECT_EQ(s.PixelAt(4, 0), kRed);
    s.setHeight(3);
    // Row 2 was green before the cut. It comes back in the back colour, so rows that were cut off
    // are not remembered.
    EXPECT_EQ(s.PixelAt(0, 2), kRed);
    EXPECT_EQ(s.PixelAt(0, 1), kGreen);
}

TEST(Surface, SizesAreClampedToZeroAndTheMaximum)
{
    Surface s(-5, 10);
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), 10);
    // With no columns at all even (0, 0) lies outside.
    EXPECT_EQ(s.PixelAt(0, 0), -1);
    s.FillBox(0, 0, 5, 5, kRed); // nothing to draw on, no failure
    // Growing from zero width fills the new columns with the default white back colour, down to
    // the last row.
    s.setWidth(3);
    EXPECT_EQ(s.PixelAt(2, 9), kWhite);
    s.setHeight(Surface::kMaxSide + 1);
    EXPECT_EQ(s.height(), Surface::kMaxSide);
}

TEST(Surface, PixelAtIsMinusOneOutside)
{
    Surface s(2, 2);
    // One step beyond each of the four edges; the check after the loop is the last pixel inside.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_EQ(s.PixelAt(x, y), -1);
    }
    EXPECT_EQ(s.PixelAt(1, 1), kWhite);
}

TEST(Surface, ImageIsASnapshotThatLaterDrawingLeavesAlone)
{
    Surface s(3, 3);
    s.setBackColor(kRed);
    // Taken while the surface is all red; painting, clearing and resizing afterwards must not
    // reach it.
    const Picture before = s.Image();
    s.FillBox(0, 0, 2, 2, kGreen);
    s.Clear();
    s.setSize(5, 5);
    EXPECT_EQ(before.width(), 3);
    EXPECT_EQ(CountPixels(before, kRed), 9);
    // Clear removed the green and the growth to 5 x 5 was filled in red, so all 25 pixels match.
    EXPECT_EQ(CountPixels(s.Image(), kRed), 25);
}

TEST(Surface, PaintImageRasterOperationsWorkOnTheColorBits)
{
    struct Case {
        RasterOp op;
        Color dst, src, expected;
    };
    // NotSrcCopy inverts the source in the low 24 bits only: 0x00FF00F0 becomes 0x0000FF0F, with
    // the top byte still zero. SrcPaint is a bitwise OR with the destination and SrcAnd a bitwise
    // AND, for example F0 & 3C = 30 in the lowest byte.
    const Case cases[] = {
        {RasterOp::SrcCopy, 0x00123456, 0x00ABCDEF, 0x00ABCDEF},
        {RasterOp::NotSrcCopy, 0x00123456, 0x00FF00F0, 0x0000FF0F},
        {RasterOp::NotSrcCopy, 0x00000000, 0x00FFFFFF, 0x00000000},
        {RasterOp::SrcPaint, 0x00F0000F, 0x000F0F00, 0x00FF0F0F},
        {RasterOp::SrcAnd, 0x00F0F0F0, 0x00FF0F3C, 0x00F00030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.op));
        Surface s(2, 2);
        // Setting the back colour fills the surface, which supplies the destination value for the
        // operation.
        s.setBackColor(c.dst);
        s.PaintImage(test::SolidPicture(2, 2, c.src), 0, 0, c.op);
        EXPECT_EQ(s.PixelAt(1, 1), c.expected);
    }
}

// Each case paints its pictures in order onto a fresh white surface, at their own size or
// stretched, and checks pixels and counts of colours afterwards.
TEST(Surface, PaintImageIsClippedAtEveryEdgeAndStretchesByNearestNeighbour)
{
    struct Paint {
        Picture picture;
        int x, y;
        std::optional<std::pair<int, int>> size; // stretched to this width and height, else its own size
    };
    struct Case {
        const char* name;
        int surfaceWidth, surfaceHeight;
        std::vector<Paint> paints;
        std::vector<std::tuple<int, int, Color>> pixels;
        std::vector<std::pair<Color, int>> counts;
    };
    const Picture red3 = test::SolidPicture(3, 3, kRed);
    const Picture green3 = test::SolidPicture(3, 3, kGreen);
    const Picture halves = test::HalvesPicture(2, 1, kRed, kGreen);
    const Picture green4 = test::SolidPicture(4, 4, kGreen);
    // In the first case the red square covers columns -1 to 1 and rows 2 to 4, of which 2 by 2
    // pixels lie on the surface. In the stretched case each source pixel becomes three columns: 1
    // to 3 red, 4 to 6 green. In the last case the green pictures have no width to fill, so the
    // red pixel must remain.
    const std::vector<Case> cases = {
        {"clipped at the left and the bottom",
         4,
         4,
         {{red3, -1, 2, {}}},
         {{0, 2, kRed}, {1, 3, kRed}, {2, 3, kWhite}},
         {{kRed, 2 * 2}}},
        {"wholly right of or above and left of the surface",
         4,
         4,
         {{green3, 4, 0, {}}, {green3, -3, -3, {}}},
         {},
         {{kGreen, 0}}},
        {"stretched to 6 x 3 from x = 1",
         8,
         3,
         {{halves, 1, 0, std::pair{6, 3}}},
         {{0, 0, kWhite},
          {1, 2, kRed},
          {2, 2, kRed},
          {3, 2, kRed},
          {4, 2, kGreen},
          {5, 2, kGreen},
          {6, 2, kGreen},
          {7, 0, kWhite}},
         {}},
        {"shrunk to one pixel, then a width of 0 or less paints nothing",
         1,
         1,
         {{test::SolidPicture(400, 300, kRed), 0, 0, std::pair{1, 1}},
          {green4, 0, 0, std::pair{0, 5}},
          {green4, 0, 0, std::pair{-2, 5}}},
         {{0, 0, kRed}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(c.surfaceWidth, c.surfaceHeight);
        for (const Paint& p : c.paints) {
            if (p.size) {
                s.PaintImage(p.picture, p.x, p.y, p.size->first, p.size->second);
            } else {
                s.PaintImage(p.picture, p.x, p.y);
            }
        }
        for (const auto& [x, y, color] : c.pixels) {
            EXPECT_EQ(s.PixelAt(x, y), color) << x << ", " << y;
        }
        for (const auto& [color, count] : c.counts) {
            EXPECT_EQ(CountPixels(s.Image(), color), count);
        }
    }
}

TEST(Surface, PaintImageOfItsOwnSnapshotReadsTheOldPixels)
{
    Surface s(2, 1);
    s.FillBox(0, 0, 0, 0, kRed);
    // Source and target are the same surface, but Image() is a snapshot, so the left pixel is read
    // as it was before painting.
    s.PaintImage(s.Image(), 1, 0);
    EXPECT_EQ(s.PixelAt(1, 0), kRed);
    s.PaintImage(s.Image(), 0, 0, RasterOp::NotSrcCopy);
    // Red 0x000000FF inverted in its 24 colour bits.
    EXPECT_EQ(s.PixelAt(0, 0), 0x00FFFF00);
}

TEST(Surface, ThinLineLeavesOutItsLastPixel)
{
    Surface s(5, 5);
    s.DrawLine(0, 2, 5, 2, kRed);
    // The end point x = 5 is left out, so the line stops at 4.
    EXPECT_EQ(RowExtent(s, 2, kRed), std::make_pair(0, 4));
    Surface d(5, 5);
    d.DrawLine(0, 0, 4, 4, kRed);
    // From (0, 0) to (3, 3); the end point (4, 4) stays white.
    EXPECT_EQ(CountPixels(d.Image(), kRed), 4);
    EXPECT_EQ(d.PixelAt(3, 3), kRed);
    EXPECT_EQ(d.PixelAt(4, 4), kWhite);
    Surface v(5, 5);
    v.DrawLine(1, 4, 1, 0, kRed);
    // Drawn upwards, the line leaves out row 0: the missing pixel is at the end point, not at the
    // larger coordinate.
    EXPECT_EQ(ColumnExtent(v, 1, kRed), std::make_pair(1, 4));
}

TEST(Surface, LinesFarOutsideAreClippedWithoutWalkingThem)
{
    Surface s(10, 10);
    // The line is two billion pixels long, so stepping through it one by one would stall the test.
    s.DrawLine(-1e9, 5, 1e9, 5, kRed);
    EXPECT_EQ(RowExtent(s, 5, kRed), std::make_pair(0, 9));
    s.DrawLine(-1e9, -1e9, 1e9, 1e9, kGreen);
    EXPECT_EQ(s.PixelAt(7, 7), kGreen);
    EXPECT_EQ(CountPixels(s.Image(), kGreen), 10);
}

TEST(Surface, WideLineIsDiscsAlongTheLineBothEndsIncluded)
{
    Surface s(20, 9);
    s.setDrawWidth(3);
    s.DrawLine(3, 4, 15, 4, kRed);
    // A pen 3 wide reaches one pixel beyond each end, 3 - 1 = 2 and 15 + 1 = 16, and one row
    // either side of row 4.
    EXPECT_EQ(RowExtent(s, 4, kRed), std::make_pair(2, 16));
    EXPECT_EQ(ColumnExtent(s, 9, kRed), std::make_pair(3, 5));
}

TEST(Surface, DotIsExactlyDrawWidthAcross)
{
    for (int d = 1; d <= 23; ++d) {
        SCOPED_TRACE(d);
        Surface s(40, 40);
        s.setForeColor(kRed);
        s.setDrawWidth(d);
        s.DrawDot(20, 20);
        const auto row = RowExtent(s, 20, kRed);
        const auto column = ColumnExtent(s, 20, kRed);
        EXPECT_EQ(row.second - row.first + 1, d);
        EXPECT_EQ(column.second - column.first + 1, d);
        // An even width has no middle pixel and takes the extra one on the low side: 4 covers 18
        // to 21, while 5 covers 18 to 22.
        EXPECT_EQ(row.first, 20 - d / 2);
        EXPECT_EQ(column.first, 20 - d / 2);
    }
}

TEST(Surface, SmallDotsAreRoundNotSquare)
{
    // Each list gives the row widths from top to bottom. Width 4 has 2 + 4 + 4 + 2 = 12 pixels,
    // where a square would have 16.
    const std::pair<int, std::vector<int>> cases[] = {
        {2, {2, 2}}, {3, {3, 3, 3}}, {4, {2, 4, 4, 2}}, {5, {3, 5, 5, 5, 3}}, {6, {2, 4, 6, 6, 4, 2}}};
    for (const auto& [d, widths] : cases) {
        SCOPED_TRACE(d);
        Surface s(12, 12);
        s.setForeColor(kRed);
        s.setDrawWidth(d);
        s.DrawDot(6, 6);
        for (std::size_t k = 0; k < widths.size(); ++k) {
            // The dot's top row is d / 2 above its centre, and k counts down from there.
            const auto row = RowExtent(s, 6 - d / 2 + static_cast<int>(k), kRed);
            EXPECT_EQ(row.second - row.first + 1, widths[k]) << k;
        }
        // The total rules out stray pixels above or below the rows checked.
        EXPECT_EQ(CountPixels(s.Image(), kRed), std::accumulate(widths.begin(), widths.end(), 0));
    }
}

TEST(Surface, EllipseAspectSetsTheShorterAxis)
{
    struct Case {
        double aspect;
        int across, down;
    };
    // The longer axis keeps the radius of 10, so 20 pixels. An aspect below 1 shortens the height
    // and one above 1 shortens the width.
    const Case cases[] = {{1.0, 20, 20}, {0.5, 20, 10}, {2.0, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        Surface s(40, 40);
        s.setFillColor(kRed);
        s.setFillStyle(FillStyle::Solid);
        s.setForeColor(kGreen);
        s.DrawEllipse(20, 20, 10, c.aspect);
        const auto row = RowExtent(s, 20, kRed);
        const auto column = ColumnExtent(s, 20, kRed);
        // the outline takes the outermost pixel on each side
        EXPECT_EQ(row.second - row.first + 3, c.across);
        // last - first + 1 counts the filled pixels, and the outline adds one on each side, hence
        // the 3.
        EXPECT_EQ(column.second - column.first + 3, c.down);
        EXPECT_EQ(s.PixelAt(row.first - 1, 20), kGreen);
        EXPECT_EQ(s.PixelAt(row.first - 2, 20), kWhite);
    }
}

TEST(Surface, TransparentEllipseDrawsOnlyItsOutline)
{
    Surface s(30, 30);
    s.setForeColor(kGreen);
    s.DrawEllipse(15, 15, 10);
    EXPECT_EQ(s.PixelAt(15, 15), kWhite);
    // Twenty pixels for radius 10: the left edge is 15 - 10 and the right edge stops one short of
    // 15 + 10.
    EXPECT_EQ(RowExtent(s, 15, kGreen), std::make_pair(5, 24));
    const int outline = CountPixels(s.Image(), kGreen);
    // Wide limits around the circumference, about 63, since the exact count depends on how the
    // curve is stepped.
    EXPECT_GT(outline, 50);
    EXPECT_LT(outline, 90);
}

TEST(Surface, PieWithTwoNegativeAnglesIsAFilledSector)
{
    Surface s(41, 41);
    s.setFillColor(kRed);
    s.setFillStyle(FillStyle::Solid);
    // counter-clockwise from straight up to the left: the upper-left quarter
    s.DrawPie(20, 20, 15, -std::numbers::pi / 2, -std::numbers::pi, kGreen);
    // All four points lie 8 pixels from the centre each way, about 11.3 out and so inside the
    // radius of 15; only the quarter decides their colour.
    EXPECT_EQ(s.PixelAt(12, 12), kRed);
    EXPECT_EQ(s.PixelAt(28, 12), kWhite);
    EXPECT_EQ(s.PixelAt(12, 28), kWhite);
    EXPECT_EQ(s.PixelAt(28, 28), kWhite);
    // both radii are drawn in the outline colour
    EXPECT_EQ(s.PixelAt(20, 10), kGreen);
    EXPECT_EQ(s.PixelAt(10, 20), kGreen);
}

TEST(Surface, PieWithPositiveAnglesIsOnlyAnArc)
{
    Surface s(41, 41);
    s.setFillColor(kRed);
    s.setFillStyle(FillStyle::Solid);
    s.DrawPie(20, 20, 15, std::numbers::pi / 2, std::numbers::pi, kGreen);
    // The fill style is solid, yet nothing is filled: it takes negative angles to close the
    // sector.
    EXPECT_EQ(CountPixels(s.Image(), kRed), 0);
    // A point on the upward radius, which the negative angles would have drawn.
    EXPECT_EQ(s.PixelAt(20, 10), kWhite);
    // Near the left end of the arc. (19, 5) is near its top end, and (35, 19) lies on the side of
    // the circle the arc leaves out.
    EXPECT_EQ(s.PixelAt(5, 19), kGreen);
    EXPECT_EQ(s.PixelAt(35, 19), kWhite);
    EXPECT_EQ(s.PixelAt(19, 5), kGreen);
}

TEST(Surface, PieRunsCounterClockwiseAcrossZero)
{
    Surface s(41, 41);
    s.setFillColor(kRed);
    s.setFillStyle(FillStyle::Solid);
    // from 315 degrees on through 0 to 45 degrees: a wedge pointing right
    s.DrawPie(20, 20, 15, -7 * std::numbers::pi / 4, -std::numbers::pi / 4, kRed);
    EXPECT_EQ(s.PixelAt(30, 20), kRed);
    // This point and the next lie in the other 270 degrees, which would be filled if the two
    // angles were put in ascending order.
    EXPECT_EQ(s.PixelAt(10, 20), kWhite);
    EXPECT_EQ(s.PixelAt(20, 10), kWhite);
}

TEST(Surface, PointSizesBecomePixelsAt96Dpi)
{
    Surface s;
    s.setFontSize(36);
    // 36 * 96 / 72 = 48 pixels; 9.75 points give 13 in the same way.
    EXPECT_EQ(s.font().pixelSize(), 48);
    s.setFontSize(0.2);
    // Sizes below one point are raised to 1.
    EXPECT_EQ(s.fontSize(), 1);
    s.setFontSize(9.75);
    EXPECT_EQ(s.font().pixelSize(), 13);
}

TEST(Surface, TextMeasuresWidestLineAndSummedLineHeights)
{
    Surface s(10, 10);
    s.setFontName(QStringLiteral("DejaVu Sans"));
    s.setFontSize(20);
    EXPECT_EQ(s.TextWidth(QString()), 0);
    // Empty text has no width but still takes the height of a line.
    EXPECT_GT(s.TextHeight(QString()), 0);
    EXPECT_EQ(s.TextWidth(QStringLiteral("ab\nabcdef\nx")), s.TextWidth(QStringLiteral("abcdef")));
    // "\r\n" counts as one line break, so the text has three lines, not four.
    EXPECT_EQ(s.TextHeight(QStringLiteral("a\r\nb\nc")), 3 * s.TextHeight(QStringLiteral("a")));
    EXPECT_GT(s.TextWidth(QStringLiteral("WWW")), s.TextWidth(QStringLiteral("W")));
}

TEST(Surface, PrintTextDrawsInForeColorInsideItsBoxOnly)
{
    Surface s(120, 60);
    s.setBackColor(kBlack);
    s.setForeColor(kWhite);
    s.setFontName(QStringLiteral("DejaVu Sans"));
    s.setFontSize(18);
    s.setCurrentX(10);
    s.setCurrentY(5);
    const QString text = QStringLiteral("Hi");
    s.PrintText(text);
    EXPECT_GT(CountPixels(s.Image(), kWhite), 20);
    const int right = 10 + s.TextWidth(text);
    const int bottom = 5 + s.TextHeight(text);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            // Column right and row bottom themselves are left unchecked, which allows one pixel
            // beyond the measured box.
            if (x < 10 || y < 5 || x > right || y > bottom) {
                // ASSERT stops at the first stray pixel instead of reporting thousands.
                ASSERT_EQ(s.PixelAt(x, y), kBlack) << x << "," << y;
            }
        }
    }
    // Printing moves the current point down by the text's height, so the next text starts below
    // it.
    EXPECT_EQ(s.currentY(), 5 + s.TextHeight(text));
}
