// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace transfold {

Wedge::Wedge(double start, double end)
{
    const double twoPi = 2.0 * std::numbers::pi;
    double span = std::fmod(end - start, twoPi);
    if (span < 0) {
        span += twoPi;
    }
    sx = std::cos(start);
    sy = std::sin(start);
    ex = std::cos(end);
    ey = std::sin(end);
    reflex = span > std::numbers::pi;
}

namespace {

// Pixels of one row of an ellipse: those whose centres lie inside. Empty when first > last.
struct Span {
    int first = 1;
    int last = 0;
    bool empty() const { return first > last; }
};

struct EllipseBox {
    double cx, cy, a, b;

    bool inside(int x, int y) const
    {
        const double u = (x + 0.5 - cx) / a;
        const double v = (y + 0.5 - cy) / b;
        return u * u + v * v <= 1.0;
    }

    Span row(int y) const
    {
        const double v = (y + 0.5 - cy) / b;
        const double q = 1.0 - v * v;
        if (q < 0) {
            return {};
        }
        const double half = a * std::sqrt(q);
        Span s{static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(std::floor(cx + half - 0.5))};
        // settle the ends on the exact test, whatever sqrt rounded to
        while (s.first <= s.last && !inside(s.first, y)) {
            ++s.first;
        }
        while (inside(s.first - 1, y)) {
            --s.first;
        }
        while (s.last >= s.first && !inside(s.last, y)) {
            --s.last;
        }
        while (s.last >= s.first && inside(s.last + 1, y)) {
            ++s.last;
        }
        return s;
    }
};

// The columns of [x1, x2] where `holds` is true, for a test that changes its answer at most once
// along a row (each edge test of a wedge is a sign of a product that grows or shrinks with x, and
// rounding keeps that order). Found by bisection, so a wide sector costs a few tests per row and
// gives exactly the pixels that testing every column would.
template <typename Test>
Span MonotoneRun(int x1, int x2, const Test& holds)
{
    const bool left = holds(x1);
    const bool right = holds(x2);
    if (left == right) {
        return left ? Span{x1, x2} : Span{};
    }
    int lo = x1; // holds(lo) == left
    int hi = x2; // holds(hi) == right
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (holds(mid) == left ? lo : hi) = mid;
    }
    return left ? Span{x1, lo} : Span{hi, x2};
}

} // namespace

void FillSpan(QImage& image, int y, int x1, int x2, std::uint32_t pixel)
{
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    std::fill(row + x1, row + x2 + 1, pixel);
}

bool FillRect(QImage& image, int x1, int y1, int x2, int y2, std::uint32_t pixel)
{
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image.width() - 1);
    y2 = std::min(y2, image.height() - 1);
    if (x1 > x2 || y1 > y2) {
        return false;
    }
    for (int y = y1; y <= y2; ++y) {
        FillSpan(image, y, x1, x2, pixel);
    }
    return true;
}

bool RasterEllipseBox(QImage& image, int left, int top, int right, int bottom,
                      std::optional<std::uint32_t> fill, std::optional<std::uint32_t> outline,
                      const Wedge* wedge)
{
    if (right <= left || bottom <= top || image.isNull()) {
        return false;
    }
    const EllipseBox e{(left + right) / 2.0, (top + bottom) / 2.0, (right - left) / 2.0,
                       (bottom - top) / 2.0};
    const int y1 = std::max(top, 0);
    const int y2 = std::min(bottom, image.height()) - 1;
    if (y1 > y2) {
        return false;
    }
    Span above = y1 > top ? e.row(y1 - 1) : Span{};
    Span here = e.row(y1);
    for (int y = y1; y <= y2; ++y) {
        const Span below = y + 1 < bottom ? e.row(y + 1) : Span{};
        if (!here.empty()) {
            // interior: the neighbours left, right, above and below are inside too
            const int in1 = std::max({here.first + 1, above.empty() ? here.last + 1 : above.first,
                                      below.empty() ? here.last + 1 : below.first});
            const int in2 = std::min({here.last - 1, above.empty() ? here.first - 1 : above.last,
                                      below.empty() ? here.first - 1 : below.last});
            const int x1 = std::max(here.first, 0);
            const int x2 = std::min(here.last, image.width() - 1);
            auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            const auto paint = [&](Span run) {
                for (int x = std::max(run.first, x1); x <= std::min(run.last, x2); ++x) {
                    const bool edge = x < in1 || x > in2;
                    if (edge && outline) {
                        row[x] = *outline;
                    } else if (fill) {
                        row[x] = *fill;
                    }
                }
            };
            if (wedge == nullptr) {
                paint({x1, x2});
            } else if (x1 <= x2) {
                const double vy = e.cy - (y + 0.5);
                const Span a =
                    MonotoneRun(x1, x2, [&](int x) { return wedge->afterStart(x + 0.5 - e.cx, vy); });
                const Span b =
                    MonotoneRun(x1, x2, [&](int x) { return wedge->beforeEnd(x + 0.5 - e.cx, vy); });
                if (!wedge->reflex) {
                    if (!a.empty() && !b.empty()) {
                        paint({std::max(a.first, b.first), std::min(a.last, b.last)});
                    }
                } else {
                    paint(a);
                    paint(b);
                }
            }
        }
        above = here;
        here = below;
    }
    return true;
}

bool StampDisc(QImage& image, int x, int y, int diameter, std::uint32_t pixel)
{
    if (image.isNull() || diameter < 1) {
        return false;
    }
    // The disc spans `diameter` pixels from x - diameter / 2 and holds the pixels whose centres lie
    // within radius diameter / 2 of its middle (odd diameters), or within the smallest circle that
    // still reaches both ends of its middle rows (even diameters: a 22-pixel dot then leaves the
    // centre of a 16-pixel grid cell uncovered, as 22 < 16 x sqrt(2) promises).
    const int left = x - diameter / 2;
    const int top = y - diameter / 2;
    const double cx = left + diameter / 2.0;
    const double cy = top + diameter / 2.0;
    const double half = diameter / 2.0;
    const double r2 = diameter % 2 == 1 ? half * half : (half - 0.5) * (half - 0.5) + 0.25;
    const int y1 = std::max(top, 0);
    const int y2 = std::min(top + diameter, image.height()) - 1;
    for (int py = y1; py <= y2; ++py) {
        const double v = py + 0.5 - cy;
        const double q = r2 - v * v;
        if (q < 0) {
            continue;
        }
        const auto in = [&](int px) {
            const double u = px + 0.5 - cx;
            return u * u + v * v <= r2;
        };
        const double reach = std::sqrt(q);
        int first = static_cast<int>(std::ceil(cx - reach - 0.5));
        int last = static_cast<int>(std::floor(cx + reach - 0.5));
        while (first <= last && !in(first)) {
            ++first;
        }
        while (in(first - 1)) {
            --first;
        }
        while (last >= first && !in(last)) {
            --last;
        }
        while (last >= first && in(last + 1)) {
            ++last;
        }
        first = std::max(first, 0);
        last = std::min(last, image.width() - 1);
        if (first <= last) {
            FillSpan(image, py, first, last, pixel);
        }
    }
    return true;
}

bool PlotLine(QImage& image, int x1, int y1, int x2, int y2, int drawWidth, std::uint32_t pixel)
{
    if (image.isNull()) {
        return false;
    }
    const bool wide = drawWidth > 1;
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) {
        return wide && StampDisc(image, x1, y1, drawWidth, pixel);
    }
    if (dy == 0 && !wide) {
        const int last = dx > 0 ? x2 - 1 : x2 + 1;
        return y1 >= 0 && y1 < image.height() && FillRect(image, x1, y1, last, y1, pixel);
    }
    // Step along the major axis; the minor coordinate is rounded half to even. Only steps whose
    // major coordinate can touch the surface (allowing for the pen) are visited.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const long long major0 = alongX ? x1 : y1;
    const long long dir = (alongX ? dx : dy) > 0 ? 1 : -1;
    const long long limit = alongX ? image.width() : image.height();
    const long long margin = wide ? drawWidth : 0;
    const long long kEnd = wide ? n : n - 1;
    long long kLo = 0;
    long long kHi = kEnd;
    if (dir > 0) {
        kLo = std::max(kLo, -margin - major0);
        kHi = std::min(kHi, limit - 1 + margin - major0);
    } else {
        kLo = std::max(kLo, major0 - (limit - 1) - margin);
        kHi = std::min(kHi, major0 + margin);
    }
    for (long long k = kLo; k <= kHi; ++k) {
        const auto minor = [&](long long d) {
            return static_cast<long long>(
                std::nearbyint(static_cast<double>(k * d) / static_cast<double>(n)));
        };
        const long long px = alongX ? x1 + dir * k : x1 + minor(dx);
        const long long py = alongX ? y1 + minor(dy) : y1 + dir * k;
        if (wide) {
            StampDisc(image, static_cast<int>(px), static_cast<int>(py), drawWidth, pixel);
        } else if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) {
            reinterpret_cast<std::uint32_t*>(image.scanLine(static_cast<int>(py)))[px] = pixel;
        }
    }
    return true;
}

} // namespace transfold
