#pragma once
// The window's fixed look: the standard scheme's system colours whatever the desktop theme, the
// design's fonts resolved to installed faces, sized in pixels at 96 dots per inch.
#include "transfold/core/color.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace transfold::app {

inline constexpr Color kButtonFace = 0x00F0F0F0;
inline constexpr Color kWindowBackground = 0x00FFFFFF; // also the caption text colour
inline constexpr Color kWindowText = 0x00000000;
inline constexpr Color kButtonShadow = 0x00808080;

// 0x00BBGGRR as a QColor.
QColor ToQColor(Color color);

// A design font ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", ...) through the engine's stand-ins, in pixels.
QFont DesignFont(const QString& designName, double points, bool bold = false);

// Style, palette and default font for the whole program.
void ApplyDesignLook();

// Background and text colour of one element (its own palette, filled background).
void SetColours(QWidget* widget, Color background, Color text);
void SetTextColour(QWidget* widget, Color text);

} // namespace transfold::app
