// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting, sizing and drawing the two text captions into the masters (Strings mode).
#include <array>
#include <functional>

#include <QString>

#include "transfold/core/workspace.h"

namespace transfold {

struct CaptionSide {
    QString text;       // may hold line breaks
    bool shadow = true; // Check2(i)
};

// One fitting pass: floor(width * (0.97 * size) / (textWidth / 0.98)). A textWidth of 0 or less
// (nothing to divide by) keeps size; a result below 1 point becomes 1.
double FitFontSize(double width, double size, double textWidth);

// Both passes on one side, measuring through `measure(size)` (the text's width at that size).
// Returns the size after the first pass (as read back) and the final size.
struct FitResult {
    double afterFirstPass;
    double final;
};
FitResult FitCaption(double width, double startSize, const std::function<double(double)>& measure);

// The common height of the masters: 1.1 x the taller caption.
double CaptionsHeight(double textHeight0, double textHeight1);

// Shadow offset d = s1 / 16, s1 being Master(1)'s size after its first pass.
inline double ShadowOffset(double s1)
{
    return s1 / 16.0;
}

// RedrawCaptions(index) without its closing SetPicSize: nothing happens when caption `index` has
// fewer than 2 characters. Otherwise fits both sides (a side whose text measures 0 pixels wide,
// such as an empty caption, keeps its size and is not fitted), sets both masters' height, clears
// them and draws each caption centred, its shadow first when ticked. Lines of a multi-line caption
// are centred within the widest line. Returns whether it drew.
bool DrawCaptions(Workspace& w, const std::array<CaptionSide, 2>& sides, int index);

} // namespace transfold
