// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

#include "transfold/core/font_stand_ins.h"
#include "transfold/core/rounding.h"

namespace transfold::app {

// Gives the program fixed colours and pixel-sized fonts. ApplyWindowLook sets style, palette and
// default font for the whole application; the Set functions then adjust single widgets by copying
// the widget's palette, replacing a role or two and setting it back, so its other roles survive.
// Colours come in with red in the lowest byte: 0x00D77800 becomes QColor(0x00, 0x78, 0xD7).
QColor ToQColor(Color color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QFont WindowFont(const QString& faceName, double points, bool bold)
{
    QFont font(ResolveFamily(faceName));
    // A point is 1/72 inch, so at 96 dots per inch 9 points give 9 * 96 / 72 = 12 pixels, whatever
    // resolution the screen reports.
    font.setPixelSize(RoundToInt(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

namespace {

QPalette StandardScheme()
{
    QPalette palette;
    const QColor face = ToQColor(kButtonFace);
    const QColor text = ToQColor(kWindowText);
    const QColor shadow = ToQColor(kButtonShadow);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, ToQColor(kWindowBackground));
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    palette.setColor(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Dark, shadow);
    palette.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, shadow);
    const QColor greyText(0x6D, 0x6D, 0x6D);
    // The calls above name no colour group and so set a role for every group, Disabled included.
    // These overrides have to come after them, or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, greyText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

} // namespace

void ApplyWindowLook()
{
    // create() returns null when Qt has no style of that name; the current style then stays. The
    // application takes ownership of the style it is given.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QApplication::setPalette(StandardScheme());
    QApplication::setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

void SetColors(QWidget* widget, Color background, Color text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    widget->setPalette(palette);
    // A plain child widget does not paint its Window colour by itself; without the fill the
    // parent's background would show through.
    widget->setAutoFillBackground(true);
}

void SetBackground(QWidget* widget, Color background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    widget->setPalette(palette);
}

void SetTextColor(QWidget* widget, Color text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(text));
    widget->setPalette(palette);
}

} // namespace transfold::app
