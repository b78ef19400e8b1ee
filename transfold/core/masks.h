// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mask patterns and the compositing of the two masters through the masks into PicOut.
// Every routine takes the step ofset (0 ... maxstep) and maxstep (at least 1; values below 1 are
// taken as 1 so nothing divides by zero).
#include "transfold/core/workspace.h"

namespace transfold {

// Clears Mask(0) and Mask(1), then runs the routine the effect table gives for ptn (its rows, and
// the alias it names). Any other ptn leaves PicOut as it was.
void DrawMask(Workspace& w, int ptn, int ofset, int maxstep);

// PicOut := (Master(0) OR Mask(0)) AND (Master(1) OR Mask(1)), through Tmp(0) and Tmp(1), with the
// yield between building the Tmp surfaces and the final AND.
void MergePicture(Workspace& w);

void MaskSlide(Workspace& w, int ofset, int maxstep);
void MaskMozik(Workspace& w, int ofset, int maxstep);
void MaskFade1(Workspace& w, int ofset, int maxstep);
void MaskFade2(Workspace& w, int ofset, int maxstep);
void MaskCircle1(Workspace& w, int ofset, int maxstep);
void MaskCircle2(Workspace& w, int ofset, int maxstep);
void MaskStripe1(Workspace& w, int ofset, int maxstep);
void MaskStripe2(Workspace& w, int ofset, int maxstep);
void MaskSlide2(Workspace& w, int ofset, int maxstep);
void MaskWipe(Workspace& w, int ofset, int maxstep);

// The grey levels (g0, g1) of Fade1's two masks at a step, each rounded half to even by itself.
struct GreyPair {
    int g0;
    int g1;
};
GreyPair Fade1Greys(int ofset, int maxstep);

// Diameter of Circle1's dots at a step (0: no dots).
int Circle1Diameter(int ofset, int maxstep);

} // namespace transfold
