// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/builtin_pictures.h"

#include <algorithm>
#include <cmath>

#include "transfold/core/surface.h"

namespace transfold {

namespace {

// Clamps each channel before packing, since a value above 255 would spill into the next channel's
// bits and a negative one would set all the bits above.
Color Rgb(int r, int g, int b)
{
    const auto c = [](int v) { return static_cast<Color>(std::clamp(v, 0, 255)); };
    return c(r) | (c(g) << 8) | (c(b) << 16);
}

// Whole-number step k of n on the way from a (k = 0) to b (k = n), the fraction dropped. Mix(40,
// 180, 85, 170) is 40 + 140 * 85 / 170 = 110. An n of 0 counts as 1, so a span of a single row
// gives a instead of dividing by zero.
int Mix(int a, int b, int k, int n)
{
    return a + (b - a) * k / std::max(n, 1);
}

// Paints rows y1 to y2, both included, across the full width: y1 gets exactly top and y2 exactly
// bottom.
void VerticalGradient(Surface& s, int y1, int y2, Color top, Color bottom)
{
    const auto ch = [](Color c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int y = y1; y <= y2; ++y) {
        s.FillBox(0, y, s.width() - 1, y,
                  Rgb(Mix(ch(top, 0), ch(bottom, 0), y - y1, y2 - y1),
                      Mix(ch(top, 8), ch(bottom, 8), y - y1, y2 - y1),
                      Mix(ch(top, 16), ch(bottom, 16), y - y1, y2 - y1)));
    }
}

// Outline and inside take the same colour. The colours and fill style stay set on s afterwards.
void Disc(Surface& s, double cx, double cy, double r, double aspect, Color c)
{
    s.setForeColor(c);
    s.setFillColor(c);
    s.setFillStyle(FillStyle::Solid);
    s.DrawEllipse(cx, cy, r, aspect);
}

// Sunset over hills.
Picture Sample0()
{
    Surface s(200, 160);
    VerticalGradient(s, 0, 159, Rgb(70, 40, 140), Rgb(255, 170, 80));
    Disc(s, 120, 100, 30, 1.0, Rgb(255, 230, 90));
    // The centres of both hills lie below the last row, 159, so only their upper parts fall inside
    // the picture. Later shapes cover earlier ones, so the order of the calls matters.
    Disc(s, 40, 175, 110, 0.5, Rgb(40, 110, 50));
    Disc(s, 170, 185, 100, 0.55, Rgb(25, 80, 40));
    return s.Image();
}

// A red house under a blue sky with a cloud.
Picture Sample1()
{
    Surface s(300, 240);
    VerticalGradient(s, 0, 170, Rgb(40, 110, 220), Rgb(180, 220, 255));
    VerticalGradient(s, 171, 239, Rgb(90, 170, 60), Rgb(40, 110, 30));
    Disc(s, 70, 50, 28, 0.6, kWhite);
    Disc(s, 100, 45, 34, 0.6, kWhite);
    Disc(s, 130, 52, 26, 0.6, kWhite);
    s.FillBox(170, 120, 260, 190, Rgb(200, 40, 40));
    // The roof: each row is one pixel higher and one pixel shorter at both ends, from x 170 to 260
    // at y 120 up to the single pixel x 215 at y 75.
    for (int k = 0; k <= 45; ++k) {
        s.FillBox(170 + k, 120 - k, 260 - k, 120 - k, Rgb(110, 50, 30));
    }
    s.FillBox(205, 150, 225, 190, Rgb(90, 60, 30));
    s.FillBox(180, 132, 198, 148, Rgb(250, 240, 170));
    s.FillBox(234, 132, 252, 148, Rgb(250, 240, 170));
    return s.Image();
}

// Hue on a circle of six sectors, t in [0, 6).
Color Hue(double t)
{
    // The whole part of t picks the sector and its fraction, scaled to 0 to 255, moves the one
    // channel that changes there. For t = 1.5, k is 1 and f is 128, giving (127, 255, 0).
    const int k = static_cast<int>(std::floor(t)) % 6;
    const int f = static_cast<int>(std::lround((t - std::floor(t)) * 255.0));
    switch (k) {
    case 0: return Rgb(255, f, 0);
    case 1: return Rgb(255 - f, 255, 0);
    case 2: return Rgb(0, 255, f);
    case 3: return Rgb(0, 255 - f, 255);
    case 4: return Rgb(f, 0, 255);
    default: return Rgb(255, 0, 255 - f);
    }
}

} // namespace

Picture SamplePicture(int side)
{
    // Any side other than 0 gets the second sample.
    return side == 0 ? Sample0() : Sample1();
}

Picture ColorBarPicture()
{
    constexpr int kWidth = 184;
    constexpr int kHeight = 56;
    constexpr int kHues = 176;
    Surface s(kWidth, kHeight);
    for (int x = 0; x < kHues; ++x) {
        // x stops at 175, so t ends at about 5.97 and never reaches 6, where the red of column 0
        // would come again.
        const Color c = Hue(6.0 * x / kHues);
        const int r = static_cast<int>(c & 0xFF);
        const int g = static_cast<int>((c >> 8) & 0xFF);
        const int b = static_cast<int>((c >> 16) & 0xFF);
        for (int y = 0; y < kHeight; ++y) {
            const int half = kHeight / 2;
            // The upper half runs from white at y 0 to the full hue at y 27, the lower from the
            // full hue at y 28 to black at y 55. Dividing by half - 1 makes both ends of each half
            // exact.
            const Color p =
                y < half ? Rgb(Mix(255, r, y, half - 1), Mix(255, g, y, half - 1), Mix(255, b, y, half - 1))
                         : Rgb(Mix(r, 0, y - half, half - 1), Mix(g, 0, y - half, half - 1),
                               Mix(b, 0, y - half, half - 1));
            s.FillBox(x, y, x, y, p);
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        const int v = Mix(255, 0, y, kHeight - 1);
        s.FillBox(kHues, y, kWidth - 1, y, Rgb(v, v, v));
    }
    return s.Image();
}

} // namespace transfold
