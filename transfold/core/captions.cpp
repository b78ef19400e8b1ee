// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/captions.h"

#include <algorithm>
#include <cmath>

#include "transfold/core/color.h"

namespace transfold {

namespace {

// The same bounds Surface::setFontSize keeps, so a size reads back as it was set.
double ClampSize(double points)
{
    // The test is negated so that NaN, which fails every comparison, also ends up as 1 instead of
    // passing through as a size.
    if (!(points >= 1.0)) {
        return 1.0;
    }
    return points > 2000.0 ? 2000.0 : points;
}

qsizetype Characters(const QString& text)
{
    // Counts code points, so a character outside the basic plane, stored as two UTF-16 units,
    // counts once where size() would give 2.
    return text.toUcs4().size();
}

void DrawOne(Surface& m, const CaptionSide& side, double d, const Workspace& w)
{
    m.Clear();
    // Centres the text with its 1.1 x allowance, so the height must already be set when this runs.
    const double y = (m.height() - 1.1 * m.TextHeight(side.text)) / 2.0;
    const double x = (m.width() - m.TextWidth(side.text)) / 2.0;
    if (side.shadow) {
        const Color c = m.foreColor();
        m.setCurrentX(d + x);
        m.setCurrentY(y + d + 1);
        m.setForeColor(BlendColor(c, m.backColor()));
        m.PrintText(side.text, TextAlign::Centre);
        // The shadow's blended colour must not stay: the caption below prints in the fore colour,
        // and the next redraw reads it back as its starting point.
        m.setForeColor(c);
        w.Yield();
    }
    m.setCurrentX(x);
    m.setCurrentY(y);
    m.PrintText(side.text, TextAlign::Centre);
    w.Yield();
}

} // namespace

double FitFontSize(double width, double size, double textWidth)
{
    if (!(textWidth > 0) || !std::isfinite(textWidth)) {
        return ClampSize(size);
    }
    // With width 200, size 20 and a measured width of 98, the text counts as 100 wide and the
    // result is floor(200 * 19.4 / 100) = 38.
    return ClampSize(std::floor(width * (0.97 * size) / (textWidth / 0.98)));
}

FitResult FitCaption(double width, double startSize, const std::function<double(double)>& measure)
{
    const double s0 = ClampSize(startSize);
    const double s1 = FitFontSize(width, s0, measure(s0));
    // Measures again at the new size, because a font's width need not grow exactly in step with
    // its size; the second pass corrects what the first one estimated.
    const double s2 = FitFontSize(width, s1, measure(s1));
    return {s1, s2};
}

double CaptionsHeight(double textHeight0, double textHeight1)
{
    const double h0 = 1.1 * textHeight0;
    const double h1 = 1.1 * textHeight1;
    return h0 < h1 ? h1 : h0;
}

double FitCaptionHeight(double boxHeight, double size, const std::function<double(double)>& measure)
{
    const double start = ClampSize(size);
    const auto fits = [&](double s) { return !(1.1 * measure(s) > boxHeight); };
    double s = start;
    // down by the measured overflow, then up a point at a time where the font's rounding left room;
    // the bounds keep a measure that does not follow the size from looping
    for (int step = 0; step < 64 && s > 1.0 && !fits(s); ++step) {
        // With size 40, measured height 50 and a box of 45, this gives floor(1800 / 55) = 32.
        // Where the quotient does not fall below s, one point is taken off instead, so each turn
        // makes progress.
        const double next = std::floor(s * boxHeight / (1.1 * measure(s)));
        s = ClampSize(next < s ? next : s - 1.0);
    }
    // A size that fits at once is returned untouched, fractions included; the upward search is
    // only for sizes that were cut.
    if (s == start) {
        return s;
    }
    // Stops at start, so a size already fitted to the width is not exceeded here.
    for (int step = 0; step < 64 && s + 1.0 <= start && fits(s + 1.0); ++step) {
        s += 1.0;
    }
    return s;
}

bool DrawCaptions(Workspace& w, const std::array<CaptionSide, 2>& sides, int index, const CaptionRules& rules)
{
    // Tested before any master is touched, so a caption that is too short leaves both as they
    // were. Any index other than 0 means side 1.
    if (Characters(sides[index == 0 ? 0 : 1].text) < rules.shortest) {
        return false;
    }
    double s1 = w.Master[1].fontSize();
    for (int i = 0; i < 2; ++i) {
        Surface& m = w.Master[i];
        const QString& text = sides[i].text;
        // Measuring changes the master's own font, and the fit starts from whatever size the
        // master holds, so the previous redraw's result is the next one's starting size.
        const FitResult fit = FitCaption(m.width(), m.fontSize(), [&](double size) {
            m.setFontSize(size);
            return static_cast<double>(m.TextWidth(text));
        });
        // Needed because the last measurement left the first pass's size in the font, not the
        // final one.
        m.setFontSize(fit.final);
        if (rules.height) {
            m.setFontSize(FitCaptionHeight(*rules.height, m.fontSize(), [&](double size) {
                m.setFontSize(size);
                return static_cast<double>(m.TextHeight(text));
            }));
        }
        if (i == 1) {
            // a caption made smaller for the height keeps its shadow as close as its size
            s1 = rules.height ? std::min(fit.afterFirstPass, m.fontSize()) : fit.afterFirstPass;
        }
    }
    const double height = rules.height ? *rules.height
                                       : CaptionsHeight(w.Master[0].TextHeight(sides[0].text),
                                                        w.Master[1].TextHeight(sides[1].text));
    w.Master[0].setHeight(static_cast<int>(std::nearbyint(height)));
    w.Master[1].setHeight(static_cast<int>(std::nearbyint(height)));
    const double d = ShadowOffset(s1);
    // Drawn in a second loop because the common height depends on both fitted captions, and
    // DrawOne centres within that height.
    for (int i = 0; i < 2; ++i) {
        DrawOne(w.Master[i], sides[i], d, w);
    }
    return true;
}

} // namespace transfold
