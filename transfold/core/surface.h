// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retained raster drawing surface: every picture element of the window draws through this.
//
// Coordinates are pixel indices, origin top-left, y down. Real coordinates are rounded half to even.
// Shapes are rasterised exactly (raster.h); text goes through QtGui (text_layout.h) with pixel sizes derived
// from the point size at 96 dpi (1 pt = 4/3 px), hinting off and no sub-pixel anti-aliasing, so a frame is
// the same pixels headless, in a window and on a HiDPI screen.
#include <optional>

#include <QFont>
#include <QImage>
#include <QString>

#include "transfold/core/color.h"
#include "transfold/core/picture.h"
#include "transfold/core/text_layout.h"

namespace transfold {

enum class FillStyle {
    Solid,
    Transparent
};

// Raster operations of PaintImage, on the 24 colour bits.
enum class RasterOp : std::uint32_t {
    SrcCopy = 0x00CC0020,
    NotSrcCopy = 0x00330008, // NOT source
    SrcPaint = 0x00EE0086,   // destination OR source
    SrcAnd = 0x008800C6,     // destination AND source
};

class Surface {
public:
    // Largest width or height a surface takes; larger requests are clamped.
    static constexpr int kMaxSide = 16384;

    Surface() = default; // 0 x 0, BackColor white, ForeColor black
    Surface(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // New size; the content keeps its place at the top-left, a new area takes BackColor, the
    // Picture is not redrawn. Negative sizes count as 0.
    void setSize(int width, int height);
    void setWidth(int width) { setSize(width, height()); }
    void setHeight(int height) { setSize(width(), height); }

    Color backColor() const { return m_backColor; }
    // Fills with the colour and draws Picture at (0, 0), as Clear does (CurrentX/Y stay).
    void setBackColor(Color color);
    Color foreColor() const { return m_foreColor; }
    void setForeColor(Color color) { m_foreColor = color & 0xFFFFFF; }
    Color fillColor() const { return m_fillColor; }
    void setFillColor(Color color) { m_fillColor = color & 0xFFFFFF; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width) { m_drawWidth = width < 1 ? 1 : width; }
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    QString fontName() const { return m_fontName; }
    void setFontName(const QString& family) { m_fontName = family; }
    double fontSize() const { return m_fontSize; }
    // Points; values below 1 (and NaN) become 1, values above 2000 become 2000.
    void setFontSize(double points);
    bool fontBold() const { return m_fontBold; }
    void setFontBold(bool bold) { m_fontBold = bold; }
    // The QFont text is drawn and measured with (pixel size = points * 96 / 72, rounded half to even).
    QFont font() const;

    const Picture& picture() const { return m_picture; }
    // Content becomes BackColor with the picture at (0, 0); earlier drawing is gone.
    void setPicture(const Picture& picture);

    // Fill with BackColor, draw Picture at (0, 0), CurrentX = CurrentY = 0.
    void Clear();
    // Every pixel from x1 to x2 and y1 to y2, corners included, in the colour or ForeColor.
    void FillBox(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt);
    // A line DrawWidth wide. Width 1: every pixel of the rounded line but the last one (x2, y2);
    // wider: a disc of diameter DrawWidth at every pixel of the line, both ends included.
    void DrawLine(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt);
    // Disc of exactly d = DrawWidth pixels across, in ForeColor: it spans the pixels from
    // x - d/2 (floored) for d pixels, likewise in y, and holds those whose centres lie within d/2
    // of its middle (odd d), or within the smallest circle reaching the ends of its middle rows
    // (even d; d 4 gives rows 2, 4, 4, 2 wide).
    void DrawDot(double x, double y);
    // aspect = vertical / horizontal semi-axis; radius is the longer one. The ellipse fills the box
    // from round(cx - a) to round(cx + a) (exclusive), likewise in y; a pixel belongs to it when its
    // centre lies inside. Outline (the pixels of it with a 4-neighbour outside) in ForeColor; the
    // inside in FillColor when FillStyle is Solid.
    void DrawEllipse(double cx, double cy, double radius, double aspect = 1.0);
    // Circle as DrawEllipse with aspect 1; angles in radians counter-clockwise from the positive x
    // axis as seen (pi/2 points up). The arc runs counter-clockwise from |start| to |end|; a negative
    // angle also draws the radius to it (a DrawLine from the centre); two negative angles close a
    // sector, filled with FillColor when FillStyle is Solid. Outline in the colour or ForeColor.
    void DrawPie(double cx, double cy, double radius, double start, double end,
                 std::optional<Color> color = std::nullopt);
    // Top-left at (x, y), own size or stretched to w x h (nearest neighbour), clipped.
    // w or h of 0 or less draws nothing.
    void PaintImage(const Picture& picture, double x, double y, RasterOp op = RasterOp::SrcCopy);
    void PaintImage(const Picture& picture, double x, double y, double w, double h,
                    RasterOp op = RasterOp::SrcCopy);
    // Text with its top-left at (CurrentX, CurrentY) in ForeColor (with TextAlign::Centre every line is
    // centred within the widest line, which starts at CurrentX) and the current font, background
    // untouched; further lines below the previous one, one line height apart. CurrentY then lies
    // below the text.
    void PrintText(const QString& text, TextAlign align = TextAlign::Left);
    // Pixels in the current font: the widest line; the line height times the number of lines
    // (an empty text is one line).
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // 0x00BBGGRR of the pixel, or -1 outside.
    std::int64_t PixelAt(int x, int y) const;
    // A snapshot of the content; later drawing leaves it unchanged.
    Picture Image() const;

    // The content for display (Format_RGB32, implicitly shared; do not keep it across drawing
    // if you need it unchanged, take Image() instead).
    const QImage& qimage() const { return m_image; }
    // Increases on every change of the pixels, so a view can tell when to repaint.
    std::uint64_t revision() const { return m_revision; }

private:
    std::uint32_t* pixels();
    void fillRegionWithBack();
    // Counts a change of the pixels when the drawing changed them.
    void touchIf(bool changed)
    {
        if (changed) {
            touch();
        }
    }
    void blit(const Picture& picture, int x, int y, int w, int h, RasterOp op);
    void touch() { ++m_revision; }

    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    Picture m_picture;
    Color m_backColor = kWhite;
    Color m_foreColor = kBlack;
    Color m_fillColor = kBlack;
    FillStyle m_fillStyle = FillStyle::Transparent;
    int m_drawWidth = 1;
    double m_currentX = 0;
    double m_currentY = 0;
    QString m_fontName;
    double m_fontSize = 9;
    bool m_fontBold = false;
    std::uint64_t m_revision = 0;
};

} // namespace transfold
