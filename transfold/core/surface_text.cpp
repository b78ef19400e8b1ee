// Text on a surface through QtGui: fonts sized in pixels from points at 96 dpi.
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include "transfold/core/rounding.h"
#include "transfold/core/surface.h"

namespace transfold {

namespace {

// Measures and prints multi-line text with one font recipe and one way of splitting lines, so
// measured sizes agree with what is drawn. The font is rebuilt from the name, size and bold
// members on each call, so a changed setting applies to the next text. Metrics come from a fixed
// 96 dpi device instead of the screen. Printing reads CurrentX and CurrentY, paints line by line
// and moves CurrentY down, so successive calls stack their texts.
QStringList Lines(const QString& text)
{
    // "\r\n" stands first so that the pair counts as one break and not as two with an empty line
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

// Measuring needs a paint device whose resolution is ours, whatever the screen's.
const QPaintDevice* MeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

QColor ToQColor(Color c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

void Surface::setFontSize(double points)
{
    if (!(points >= 1.0)) {
        points = 1.0;
    }
    m_fontSize = std::min(points, 2000.0);
}

QFont Surface::font() const
{
    QFont f(m_fontName);
    // 9 points become 12 pixels, and 10 points (13.33) become 13.
    f.setPixelSize(std::max(1, RoundToInt(m_fontSize * 96.0 / 72.0)));
    f.setBold(m_fontBold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return f;
}

int Surface::TextWidth(const QString& text) const
{
    const QFontMetrics fm(font(), MeasuringDevice());
    int widest = 0;
    for (const QString& line : Lines(text)) {
        widest = std::max(widest, fm.horizontalAdvance(line));
    }
    return widest;
}

int Surface::TextHeight(const QString& text) const
{
    const QFontMetrics fm(font(), MeasuringDevice());
    return fm.height() * static_cast<int>(Lines(text).size());
}

void Surface::PrintText(const QString& text, TextAlign align)
{
    const QFont f = font();
    const QFontMetrics fm(f, MeasuringDevice());
    const QStringList lines = Lines(text);
    const int x = RoundToInt(m_currentX);
    const int y = RoundToInt(m_currentY);
    if (!m_image.isNull()) {
        // Detaches the image before painting, so a snapshot taken earlier keeps its content.
        pixels();
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        QPainter painter(&m_image);
        painter.setFont(f);
        painter.setPen(ToQColor(m_foreColor));
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const int shift =
                align == TextAlign::Centre ? RoundToInt((widest - fm.horizontalAdvance(lines[k])) / 2.0) : 0;
            painter.drawText(QPoint(x + shift, y + static_cast<int>(k) * fm.height() + fm.ascent()),
                             lines[k]);
        }
        touch();
    }
    // Outside the null check, so CurrentY also advances on an empty surface.
    m_currentY += fm.height() * static_cast<double>(lines.size());
}

} // namespace transfold
