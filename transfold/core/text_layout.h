// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text through QtGui at 96 dpi: fonts sized in pixels from points, lines split at every line break,
// measured and drawn the same headless, in a window and on a HiDPI screen.
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include "transfold/core/color.h"

namespace transfold {

// Layout of texts with line breaks ("\r\n", "\n" or "\r").
enum class TextAlign {
    Left,   // every line starts at the left edge
    Centre, // every line is centred within the widest line
};

// The lines of a text; an empty text is one empty line.
QStringList TextLines(const QString& text);

// The font text is drawn and measured with: pixel size = points * 96 / 72 rounded half to even (at
// least 1), hinting off, no sub-pixel anti-aliasing.
QFont TextFont(const QString& family, double points, bool bold);

// Pixels: the widest line; the line height times the number of lines.
int TextWidth(const QFont& font, const QString& text);
int TextHeight(const QFont& font, const QString& text);

// Draws the text with its top-left at (x, y), further lines one line height below the previous
// one, background untouched; a null image draws nothing. Returns the text's height in pixels.
int PaintText(QImage& image, const QFont& font, Color color, int x, int y, const QString& text,
              TextAlign align);

} // namespace transfold
