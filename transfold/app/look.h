// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fixed look: the standard scheme's system colours whatever the desktop theme, the
// window's fonts resolved to installed faces, sized in pixels at 96 dots per inch.
#include <QColor>
#include <QFont>

#include "transfold/core/color.h"

class QWidget;

namespace transfold::app {

inline constexpr Color kButtonFace = 0x00F0F0F0;
inline constexpr Color kWindowBackground = 0x00FFFFFF; // also the caption text colour
inline constexpr Color kWindowText = 0x00000000;
inline constexpr Color kButtonShadow = 0x00808080;

// 0x00BBGGRR as a QColor.
QColor ToQColor(Color color);

// A font the window's layout names ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", ...) through the engine's
// stand-ins, in pixels.
QFont WindowFont(const QString& faceName, double points, bool bold = false);

// Style, palette and default font for the whole program.
void ApplyWindowLook();

// Background and text colour of one element (its own palette, filled background).
void SetColors(QWidget* widget, Color background, Color text);
// Only the background (the palette's Window colour), leaving the text colour and the fill as they are.
void SetBackground(QWidget* widget, Color background);
void SetTextColor(QWidget* widget, Color text);

} // namespace transfold::app
