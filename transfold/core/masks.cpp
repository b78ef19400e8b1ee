// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/masks.h"

#include <algorithm>

#include "transfold/core/effect_catalogue.h"
#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// maxstep is never 0 in use; a 0 here would divide by zero.
int Steps(int maxstep)
{
    return maxstep < 1 ? 1 : maxstep;
}

// One mask becomes the NOT of the other (both were cleared by DrawMask).
void NotOf(Surface& target, const Surface& source)
{
    target.PaintImage(source.Image(), 0, 0, RasterOp::NotSrcCopy);
}

Color Grey(int g)
{
    // The clamp keeps the value within one byte before it is copied to all three channels: 51
    // (0x33) gives 0x333333.
    const auto v = static_cast<Color>(std::clamp(g, 0, 255));
    return v | (v << 8) | (v << 16);
}

} // namespace

GreyPair Fade1Greys(int ofset, int maxstep)
{
    // Step 2 of 10 gives 51 and 204; step 0 gives 0 and 255, the first master whole.
    const double v = ofset * 255.0 / Steps(maxstep);
    return {std::clamp(RoundToInt(v), 0, 255), std::clamp(RoundToInt(255.0 - v), 0, 255)};
}

int Circle1Diameter(int ofset, int maxstep)
{
    // Dots sit 16 pixels apart and 16 x 1.4 = 22.4 is about the diagonal of one grid cell, so at
    // the last step neighbouring dots about meet in the middle. Step 5 of 10 gives 11.2, rounded
    // to 11.
    return RoundToInt(16.0 * 1.4 * ofset / Steps(maxstep));
}

void MergePicture(Workspace& w)
{
    // OR with white turns a pixel white and OR with black leaves the master as it is. White then
    // changes nothing in the AND below, so each master shows where its own mask is black. With
    // grey masks the same bitwise operations mix the two.
    for (int i = 0; i < 2; ++i) {
        w.Tmp[i].setPicture(w.Master[i].Image());
        w.Tmp[i].PaintImage(w.Mask[i].Image(), 0, 0, RasterOp::SrcPaint);
    }
    w.Yield();
    w.PicOut.setPicture(w.Tmp[0].Image());
    w.PicOut.PaintImage(w.Tmp[1].Image(), 0, 0, RasterOp::SrcAnd);
}

void MaskSlide(Workspace& w, int ofset, int maxstep)
{
    Surface& m = w.Mask[1];
    // The box grows from the left edge: step 4 of 10 on a mask 640 wide reaches x = 256, and the
    // second master shows inside it.
    const double r = static_cast<double>(ofset) * m.width() / Steps(maxstep);
    m.FillBox(0, 0, r, w.Mask[0].height());
    NotOf(w.Mask[0], m);
    MergePicture(w);
}

namespace {

// The tiled patterns: square tiles of `tile` pixels on a grid that runs one tile past the masks'
// width and height; Mask(1) is black on every tile whose phase (xWeight * column + row) modulo
// the steps lies below ofset, Mask(0) its NOT, then MergePicture.
void MaskTiles(Workspace& w, int ofset, int maxstep, int tile, int xWeight)
{
    const int steps = Steps(maxstep);
    Surface& m = w.Mask[1];
    const int nx = w.Mask[0].width() / tile + 1;
    const int ny = w.Mask[0].height() / tile + 1;
    for (int i = 0; i <= nx; ++i) {
        for (int j = 0; j <= ny; ++j) {
            // A remainder is never below 0, so step 0 blackens no tile, and at ofset = steps every
            // tile is black. Tiles blackened at one step stay black at later ones. With weight 2
            // and 10 steps, column 3, row 5 has phase 11 % 10 = 1 and turns at step 2.
            if ((xWeight * i + j) % steps < ofset) {
                m.FillBox(tile * i, tile * j, tile * i + tile, tile * j + tile);
            }
        }
    }
    NotOf(w.Mask[0], m);
    MergePicture(w);
}

} // namespace

void MaskMozik(Workspace& w, int ofset, int maxstep)
{
    // Weight 1 gives tiles on the same rising diagonal the same phase, so they turn together.
    MaskTiles(w, ofset, maxstep, 20, 1);
}

void MaskFade1(Workspace& w, int ofset, int maxstep)
{
    const GreyPair g = Fade1Greys(ofset, maxstep);
    // The whole masks become flat greys, so no shape is drawn and neither mask is made from the
    // other.
    w.Mask[0].setBackColor(Grey(g.g0));
    w.Mask[1].setBackColor(Grey(g.g1));
    MergePicture(w);
}

void MaskFade2(Workspace& w, int ofset, int maxstep)
{
    MaskTiles(w, ofset, maxstep, 2, 2);
}

void MaskCircle1(Workspace& w, int ofset, int maxstep)
{
    Surface& m = w.Mask[0];
    const int d = Circle1Diameter(ofset, maxstep);
    // At diameter 0 nothing is drawn and Mask[0] stays as DrawMask cleared it.
    if (d != 0) {
        const int nx = m.width() / 16 + 1;
        const int ny = m.height() / 16 + 1;
        for (int i = 0; i <= nx; ++i) {
            for (int j = 0; j <= ny; ++j) {
                m.setDrawWidth(d);
                m.DrawDot(16 * i, 16 * j);
                m.setDrawWidth(1);
            }
        }
    }
    NotOf(w.Mask[1], m);
    MergePicture(w);
}

void MaskCircle2(Workspace& w, int ofset, int maxstep)
{
    Surface& m = w.Mask[0];
    const double width = m.width();
    // 0.71 is just over half the square root of 2, the scale at which an ellipse of the picture's
    // proportions reaches its corners. Step 5 of 10 on a width of 640 gives 227.2.
    const double r = width * 0.71 * ofset / Steps(maxstep);
    // The width test also guards the division by width in the aspect ratio below.
    if (r != 0 && m.width() > 0) {
        m.setFillColor(kBlack);
        m.setFillStyle(FillStyle::Solid);
        m.DrawEllipse(width / 2, m.height() / 2.0, r, m.height() / width);
    }
    NotOf(w.Mask[1], m);
    MergePicture(w);
}

void MaskStripe1(Workspace& w, int ofset, int maxstep)
{
    const int steps = Steps(maxstep);
    Surface& m = w.Mask[1];
    const int width = w.Mask[0].width();
    const int height = w.Mask[0].height();
    for (int i = 0; i <= height; ++i) {
        // With 8 steps, step 3 blackens rows 0 to 2, 8 to 10 and so on, so every band of 8 rows
        // fills downwards.
        if (i % steps < ofset) {
            m.DrawLine(0, i, width, i, kBlack);
        }
    }
    NotOf(w.Mask[0], m);
    MergePicture(w);
}

void MaskStripe2(Workspace& w, int ofset, int maxstep)
{
    const int steps = Steps(maxstep);
    Surface& m = w.Mask[1];
    const int height = w.Mask[0].height();
    const int n = w.Mask[0].width() / 2 + 1;
    for (int i = 0; i <= n; ++i) {
        // Here i counts pairs of columns, so the pattern repeats every 2 x steps pixels across.
        if (i % steps < ofset) {
            m.FillBox(2 * i, 0, 2 * i + 1, height, kBlack);
        }
    }
    NotOf(w.Mask[0], m);
    MergePicture(w);
}

void MaskSlide2(Workspace& w, int ofset, int maxstep)
{
    // Held as a double so that the division below keeps fractions.
    const double height = w.Master[0].height();
    const double d = ofset * height / Steps(maxstep);
    Surface& t = w.Tmp[1];
    t.Clear();
    // No masks are used: both masters move down together, the second entering from above. For a
    // height of 480, step 3 of 10 gives d = 144 and puts the second at y = -336; at the last step
    // it is at 0.
    t.PaintImage(w.Master[1].Image(), 0, d - height);
    t.PaintImage(w.Master[0].Image(), 0, d - 1);
    w.PicOut.Clear();
    w.PicOut.PaintImage(t.Image(), 0, 0);
}

void MaskWipe(Workspace& w, int ofset, int maxstep)
{
    Surface& m = w.Mask[0];
    // The angle grows from 0 to a quarter turn, about 0.785 at step 5 of 10.
    const double a = ofset * 3.1415926 / 2 / Steps(maxstep);
    m.setFillColor(kBlack);
    m.setFillStyle(FillStyle::Solid);
    // The constants differ slightly, so start and end are distinct angles even when a is 0.
    const auto start = static_cast<float>(-(1.570795 + a));
    const auto end = static_cast<float>(-1.57075);
    m.DrawPie(m.width(), m.height(), 2.0 * m.width(), start, end, kBlack);
    NotOf(w.Mask[1], m);
    MergePicture(w);
}

void DrawMask(Workspace& w, int ptn, int ofset, int maxstep)
{
    // The pattern routines only add shapes to the masks, so those of an earlier call must go
    // first. When no routine is found for ptn, the masks are left cleared and PicOut is not
    // touched.
    w.Mask[0].Clear();
    w.Mask[1].Clear();
    if (const MaskRoutine draw = EffectRoutine(ptn)) {
        draw(w, ofset, maxstep);
    }
}

} // namespace transfold
