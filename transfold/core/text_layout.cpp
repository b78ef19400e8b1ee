// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/text_layout.h"

#include <algorithm>

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Measuring needs a paint device whose resolution is ours, whatever the screen's.
const QPaintDevice* MeasuringDevice()
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid and every measurement shares one device.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre is 96 dpi: 3780 * 0.0254 = 96.01.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

// Red sits in the lowest byte, so 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives pure blue.
QColor ToQColor(Color c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

QStringList TextLines(const QString& text)
{
    // The two-character break must come first: with "\r" tried before it, "a\r\nb" would split
    // into three lines instead of two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

QFont TextFont(const QString& family, double points, bool bold)
{
    QFont f(family);
    // 9 points give 12 pixels. The floor of 1 is needed because Qt rejects a pixel size of 0 or
    // less.
    f.setPixelSize(std::max(1, RoundToInt(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

int TextWidth(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font, MeasuringDevice());
    int widest = 0;
    for (const QString& line : TextLines(text)) {
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

int TextHeight(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font, MeasuringDevice());
    // A trailing break counts as a further, empty line, so "a\n" is two lines high.
    return fm.height() * static_cast<int>(TextLines(text).size());
}

int PaintText(QImage& image, const QFont& font, Color color, int x, int y, const QString& text,
              TextAlign align)
{
    const QFontMetrics fm(font, MeasuringDevice());
    const QStringList lines = TextLines(text);
    if (!image.isNull()) {
        const int widest = TextWidth(font, text);
        // The glyphs are filled as outlines: Qt's cached glyph images of one size can change after
        // text of another size was drawn, so the same caption would not always give the same pixels.
        QPainterPath outlines;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // With a widest line of 100 pixels, a line of 40 is moved right by 30.
            const int shift =
                align == TextAlign::Centre ? RoundToInt((widest - fm.horizontalAdvance(lines[k])) / 2.0) : 0;
            // addText places the baseline, not the top, so the ascent is added to keep y at the
            // top of the first line.
            outlines.addText(QPointF(x + shift, y + static_cast<int>(k) * fm.height() + fm.ascent()), font,
                             lines[k]);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outlines, ToQColor(color));
    }
    // Equals TextHeight for the same font and text, and is returned even when a null image left
    // nothing to draw on.
    return fm.height() * static_cast<int>(lines.size());
}

} // namespace transfold
