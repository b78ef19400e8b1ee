// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "transfold/core/pixel_format.h"
#include "transfold/core/raster.h"
#include "transfold/core/rounding.h"

namespace transfold {

using detail::ToPixel;

namespace {

// 96 dots per inch, so that QPainter's idea of a point matches ours.
constexpr int kDotsPerMeter = 3780;

// The pixels come back uninitialised, so the caller has to write each one. A zero or negative side
// gives a null image, which the methods below treat as an empty surface.
QImage NewImage(int w, int h)
{
    if (w <= 0 || h <= 0) {
        return {};
    }
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// Source and destination rows never overlap (a snapshot or another surface), which lets the
// compiler work on several pixels at once.
template <RasterOp Op>
void CombineRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n)
{
    for (int i = 0; i < n; ++i) {
        if constexpr (Op == RasterOp::SrcCopy) {
            dst[i] = src[i];
        } else if constexpr (Op == RasterOp::NotSrcCopy) {
            // The complement also flips the unused top byte of Format_RGB32, so kOpaque is ORed
            // back in.
            dst[i] = ~src[i] | detail::kOpaque;
        } else if constexpr (Op == RasterOp::SrcPaint) {
            dst[i] |= src[i];
        } else {
            // A white source pixel leaves the destination as it is and a black one turns it black;
            // with SrcPaint it is black that changes nothing.
            dst[i] &= src[i];
        }
    }
}

// Picks the operation once per row, so the pixel loop carries no branch on it. SrcCopy and any
// value outside the enum take the default case.
void CombineRow(RasterOp op, std::uint32_t* dst, const std::uint32_t* src, int n)
{
    switch (op) {
    case RasterOp::NotSrcCopy: CombineRow<RasterOp::NotSrcCopy>(dst, src, n); break;
    case RasterOp::SrcPaint: CombineRow<RasterOp::SrcPaint>(dst, src, n); break;
    case RasterOp::SrcAnd: CombineRow<RasterOp::SrcAnd>(dst, src, n); break;
    default: CombineRow<RasterOp::SrcCopy>(dst, src, n); break;
    }
}

} // namespace

// The members start at 0 x 0, so Surface(0, 0) returns early from setSize with a null image and
// revision 0.
Surface::Surface(int width, int height)
{
    setSize(width, height);
}

// QImage::bits() detaches a shared image. The drawing methods call this for that effect and drop
// the pointer: afterwards m_image has its own pixels, and a snapshot that shared them keeps the
// old content.
std::uint32_t* Surface::pixels()
{
    if (m_image.isNull()) {
        return nullptr;
    }
    return reinterpret_cast<std::uint32_t*>(m_image.bits());
}

void Surface::setSize(int width, int height)
{
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    if (width == m_width && height == m_height) {
        return;
    }
    QImage next = NewImage(width, height);
    if (!next.isNull()) {
        next.fill(ToPixel(m_backColor));
        // Only the area common to both sizes is copied: going from 100 x 50 to 80 x 70 copies 80
        // pixels in each of 50 rows, and the 20 new rows keep the back colour.
        const int cw = std::min(width, m_width);
        const int ch = std::min(height, m_height);
        for (int y = 0; y < ch && cw > 0; ++y) {
            std::memcpy(next.scanLine(y), m_image.constScanLine(y),
                        static_cast<std::size_t>(cw) * sizeof(std::uint32_t));
        }
    }
    m_image = std::move(next);
    // The size is stored even when one side is 0 and the image is null. So setWidth(100) on an
    // empty surface leaves 100 x 0, and a following setHeight(50) makes the 100 x 50 image.
    m_width = width;
    m_height = height;
    touch();
}

void Surface::fillRegionWithBack()
{
    if (m_image.isNull()) {
        return;
    }
    if (!m_image.isDetached()) {
        // A snapshot shares the old pixels; every one is about to be replaced, so copying is waste.
        m_image = NewImage(m_width, m_height);
    }
    const std::uint32_t back = ToPixel(m_backColor);
    const int pw = std::min(m_picture.width(), m_width);
    const int ph = std::min(m_picture.height(), m_height);
    // Only pixels the picture will not cover are filled. On a surface 10 wide with a 4 x 3
    // picture, rows 0 to 2 are filled from column 4 to 9 and later rows from 0 to 9.
    for (int y = 0; y < m_height; ++y) {
        const int from = y < ph ? pw : 0;
        if (from < m_width) {
            FillSpan(m_image, y, from, m_width - 1, back);
        }
    }
    // The fill left this area unwritten, so the copy has to follow. It passes the picture's full
    // size, not pw and ph, because a smaller size would make blit squeeze the picture instead of
    // clipping it.
    if (pw > 0 && ph > 0) {
        blit(m_picture, 0, 0, m_picture.width(), m_picture.height(), RasterOp::SrcCopy);
    }
    touch();
}

void Surface::setBackColor(Color color)
{
    m_backColor = color & 0xFFFFFFu;
    fillRegionWithBack();
}

void Surface::setPicture(const Picture& picture)
{
    m_picture = picture;
    fillRegionWithBack();
}

void Surface::Clear()
{
    fillRegionWithBack();
    m_currentX = 0;
    m_currentY = 0;
}

void Surface::FillBox(double x1, double y1, double x2, double y2, std::optional<Color> color)
{
    // An explicit colour loses its top byte here, as the setter does for ForeColor. The revision
    // moves only when FillRect reports a change.
    touchIf(FillRect(m_image, RoundToInt(x1), RoundToInt(y1), RoundToInt(x2), RoundToInt(y2),
                     ToPixel(color.value_or(m_foreColor) & 0xFFFFFFu)));
}

void Surface::PaintImage(const Picture& picture, double x, double y, RasterOp op)
{
    blit(picture, RoundToInt(x), RoundToInt(y), picture.width(), picture.height(), op);
}

void Surface::PaintImage(const Picture& picture, double x, double y, double w, double h, RasterOp op)
{
    blit(picture, RoundToInt(x), RoundToInt(y), RoundToInt(w), RoundToInt(h), op);
}

void Surface::blit(const Picture& picture, int x, int y, int w, int h, RasterOp op)
{
    if (picture.isNull() || m_image.isNull() || w <= 0 || h <= 0) {
        return;
    }
    // Clips to the surface, with x2 and y2 exclusive. The sums are taken in 64 bits because x + w
    // can exceed an int. With x = -3, w = 10 and a surface 20 wide, columns 0 to 6 are drawn.
    const int x1 = std::max(x, 0);
    const int y1 = std::max(y, 0);
    const int x2 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, m_width));
    const int y2 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, m_height));
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    const QImage& src = picture.image();
    const int sw = src.width();
    const int sh = src.height();
    const bool stretched = w != sw || h != sh;
    std::vector<std::uint32_t> row;
    std::vector<int> columns;
    if (stretched) {
        // nearest neighbour: destination pixel k samples source pixel floor((k + 0.5) * sw / w)
        row.resize(static_cast<std::size_t>(x2 - x1));
        columns.resize(row.size());
        for (int k = x1; k < x2; ++k) {
            // Doubling both sides keeps the half in integers. Widening 2 pixels to 4 gives source
            // columns 0, 0, 1, 1. The result stays below sw because k - x is at most w - 1. The
            // columns are the same for every row, so they are worked out once.
            const long long c = ((2LL * (k - x) + 1) * sw) / (2LL * w);
            columns[static_cast<std::size_t>(k - x1)] = static_cast<int>(c);
        }
    }
    // The picture may be a snapshot sharing this surface's pixels. Detaching first leaves src on
    // the old ones, so no row is read after it has been overwritten.
    pixels();
    for (int dy = y1; dy < y2; ++dy) {
        auto* dst = reinterpret_cast<std::uint32_t*>(m_image.scanLine(dy)) + x1;
        const std::uint32_t* from = nullptr;
        if (stretched) {
            const long long sy = ((2LL * (dy - y) + 1) * sh) / (2LL * h);
            const auto* srow =
                reinterpret_cast<const std::uint32_t*>(src.constScanLine(static_cast<int>(sy)));
            for (std::size_t k = 0; k < row.size(); ++k) {
                row[k] = srow[columns[k]];
            }
            from = row.data();
        } else {
            // When the left edge is clipped, reading starts that many pixels into the source row:
            // x = -3 starts at source column 3.
            from = reinterpret_cast<const std::uint32_t*>(src.constScanLine(dy - y)) + (x1 - x);
        }
        CombineRow(op, dst, from, x2 - x1);
    }
    touch();
}

void Surface::DrawDot(double x, double y)
{
    pixels();
    touchIf(StampDisc(m_image, RoundToInt(x), RoundToInt(y), m_drawWidth, ToPixel(m_foreColor)));
}

void Surface::DrawEllipse(double cx, double cy, double radius, double aspect)
{
    aspect = std::fabs(aspect);
    radius = std::fabs(radius);
    // The negated comparisons are also true for NaN, so NaN, zero and infinite values all end
    // here, before any rounding to int.
    if (!(aspect > 0) || !(radius > 0) || !std::isfinite(aspect) || !std::isfinite(radius)) {
        return;
    }
    // The radius goes to the longer semi-axis: radius 10 with aspect 2 gives a = 5 and b = 10,
    // with aspect 0.5 it gives a = 10 and b = 5.
    const double a = aspect <= 1.0 ? radius : radius / aspect;
    const double b = aspect <= 1.0 ? radius * aspect : radius;
    std::optional<std::uint32_t> fill;
    if (m_fillStyle == FillStyle::Solid) {
        fill = ToPixel(m_fillColor);
    }
    pixels();
    touchIf(RasterEllipseBox(m_image, RoundToInt(cx - a), RoundToInt(cy - b), RoundToInt(cx + a),
                             RoundToInt(cy + b), fill, ToPixel(m_foreColor), nullptr));
}

void Surface::DrawPie(double cx, double cy, double radius, double start, double end,
                      std::optional<Color> color)
{
    radius = std::fabs(radius);
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) {
        return;
    }
    const std::uint32_t pen = ToPixel(color.value_or(m_foreColor) & 0xFFFFFFu);
    const Wedge wedge(std::fabs(start), std::fabs(end));
    std::optional<std::uint32_t> fill;
    // The signs only select the fill and the radii; the wedge itself is built from the absolute
    // angles.
    if (start < 0 && end < 0 && m_fillStyle == FillStyle::Solid) {
        fill = ToPixel(m_fillColor);
    }
    pixels();
    touchIf(RasterEllipseBox(m_image, RoundToInt(cx - radius), RoundToInt(cy - radius),
                             RoundToInt(cx + radius), RoundToInt(cy + radius), fill, pen, &wedge));
    // The radii come last so that they lie over the fill and the outline. Sine is subtracted
    // because y grows downwards: an angle of -pi/2 draws from the centre straight up. An angle of
    // 0 is not negative and gets no radius.
    for (const double angle : {start, end}) {
        if (angle < 0) {
            const double t = std::fabs(angle);
            DrawLine(cx, cy, cx + radius * std::cos(t), cy - radius * std::sin(t),
                     color.value_or(m_foreColor));
        }
    }
}

void Surface::DrawLine(double x1, double y1, double x2, double y2, std::optional<Color> color)
{
    pixels();
    touchIf(PlotLine(m_image, RoundToInt(x1), RoundToInt(y1), RoundToInt(x2), RoundToInt(y2), m_drawWidth,
                     ToPixel(color.value_or(m_foreColor) & 0xFFFFFFu)));
}

void Surface::setFontSize(double points)
{
    // Written as a negation so that NaN fails the test and becomes 1 before std::min sees it.
    if (!(points >= 1.0)) {
        points = 1.0;
    }
    m_fontSize = std::min(points, 2000.0);
}

QFont Surface::font() const
{
    return TextFont(m_fontName, m_fontSize, m_fontBold);
}

int Surface::TextWidth(const QString& text) const
{
    return transfold::TextWidth(font(), text);
}

int Surface::TextHeight(const QString& text) const
{
    return transfold::TextHeight(font(), text);
}

void Surface::PrintText(const QString& text, TextAlign align)
{
    pixels();
    const int height =
        PaintText(m_image, font(), m_foreColor, RoundToInt(m_currentX), RoundToInt(m_currentY), text, align);
    touchIf(!m_image.isNull());
    // PaintText returns the height for a null image too, so CurrentY advances even when nothing
    // was drawn. CurrentX stays, and a fraction in CurrentY is kept.
    m_currentY += height;
}

std::int64_t Surface::PixelAt(int x, int y) const
{
    // The result is 64 bits wide and signed, so -1 cannot be mistaken for a colour.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return -1;
    }
    const auto* row = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
    return detail::FromPixel(row[x]);
}

Picture Surface::Image() const
{
    return Picture(m_image);
}

} // namespace transfold
