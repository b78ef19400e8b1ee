// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting, sizing and drawing the two text captions into the masters (Strings mode).
#include <array>
#include <functional>
#include <optional>

#include <QString>

#include "transfold/core/workspace.h"

namespace transfold {

struct CaptionSide {
    QString text;       // may hold line breaks
    bool shadow = true; // Check2(i)
};

// When the captions are drawn and how tall the masters are.
struct CaptionRules {
    // The fewest characters of the caption that asks for the redraw: 2 in the window, which waits
    // for a second character while one types; 1 on the command line, which has no typing.
    int shortest = 2;
    // A height for both masters in place of 1.1 x the taller caption: each caption is then fitted
    // inside the masters' width x this height (its font made smaller until 1.1 x its text height
    // fits, never larger than the width allows), centred; nothing is stretched and no line is
    // broken.
    std::optional<int> height;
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

// The size at which 1.1 x the text's height (`measure(size)`) fits within boxHeight: `size` itself
// when it fits, otherwise the largest whole size below it that fits (for a height that grows with
// the size); 1 at least.
double FitCaptionHeight(double boxHeight, double size, const std::function<double(double)>& measure);

// Shadow offset d = s1 / 16, s1 being Master(1)'s size after its first pass.
inline double ShadowOffset(double s1)
{
    return s1 / 16.0;
}

// RedrawCaptions(index) without its closing SetPicSize: nothing happens when caption `index` has
// fewer than rules.shortest characters. Otherwise fits both sides (a side whose text measures 0
// pixels wide, such as an empty caption, keeps its size and is not fitted) and, with rules.height,
// within that height too; sets both masters' height, clears them and draws each caption centred,
// its shadow first when ticked. Lines of a multi-line caption are centred within the widest line.
// Returns whether it drew.
bool DrawCaptions(Workspace& w, const std::array<CaptionSide, 2>& sides, int index,
                  const CaptionRules& rules = {});

} // namespace transfold
