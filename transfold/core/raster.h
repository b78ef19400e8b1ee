// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines, dots, ellipses and sectors rasterised exactly on Format_RGB32 pixels (0xFFRRGGBB), the
// shapes Surface draws. Each function clips to the image and returns whether it changed it.
#include <cstdint>
#include <optional>

#include <QImage>

namespace transfold {

// The angular range of a sector, counter-clockwise from `start` to `end` (radians), tested with
// cross products of the pixel's offset (y up) against the two edge directions.
struct Wedge {
    double sx, sy, ex, ey;
    bool reflex; // wider than a half turn

    Wedge(double start, double end);

    // >= 0: v lies counter-clockwise of start
    bool afterStart(double vx, double vy) const { return sx * vy - sy * vx >= 0; }
    // >= 0: end lies counter-clockwise of v
    bool beforeEnd(double vx, double vy) const { return vx * ey - vy * ex >= 0; }

    bool contains(double vx, double vy) const
    {
        if (!reflex) {
            return afterStart(vx, vy) && beforeEnd(vx, vy);
        }
        return afterStart(vx, vy) || beforeEnd(vx, vy);
    }
};

// Row y from x1 to x2, both included; the caller keeps them inside the image.
void FillSpan(QImage& image, int y, int x1, int x2, std::uint32_t pixel);
// Every pixel from x1 to x2 and y1 to y2 (in either order), corners included, clipped.
bool FillRect(QImage& image, int x1, int y1, int x2, int y2, std::uint32_t pixel);
// The ellipse filling the box [left, right) x [top, bottom): a pixel belongs to it when its centre
// lies inside. Its outline (pixels with a 4-neighbour outside) takes `outline`, the rest `fill`;
// either may be absent. With a wedge only the pixels inside the wedge are drawn.
bool RasterEllipseBox(QImage& image, int left, int top, int right, int bottom,
                      std::optional<std::uint32_t> fill, std::optional<std::uint32_t> outline,
                      const Wedge* wedge);
// A disc `diameter` pixels across spanning the pixels from x - diameter / 2, likewise in y.
bool StampDisc(QImage& image, int x, int y, int diameter, std::uint32_t pixel);
// Width 1: every pixel of the line but the last one (x2, y2), the minor coordinate rounded half to
// even; wider: a disc of diameter drawWidth at every pixel of the line, both ends included.
bool PlotLine(QImage& image, int x1, int y1, int x2, int y2, int drawWidth, std::uint32_t pixel);

} // namespace transfold
