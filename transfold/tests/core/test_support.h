// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the engine tests.
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "transfold/core/picture.h"
#include "transfold/core/surface.h"
#include "transfold/core/workspace.h"

namespace transfold::test {

// Every surface W x H as SetPicSize leaves them, Master(0) filled with a, Master(1) with b.
void SizeWorkspace(Workspace& w, int width, int height, Color a, Color b);

// Draw's loop over DrawMask for one effect: white masks, then the snapshot of PicOut per step.
std::vector<Picture> RunSequence(Workspace& w, int ptn, int maxstep);

// Draw's pictures of effect `ptn` in `maxstep` steps, by a studio started as the program starts
// and set to `width` as the width slider and its Apply set it.
std::vector<Picture> DrawnAtWidth(int ptn, int maxstep, int width);

// Whether every pixel of the picture is c.
bool AllPixels(const Picture& p, Color c);
int CountPixels(const Picture& p, Color c);

// A solid or two-colour (left half / right half) picture.
Picture SolidPicture(int width, int height, Color c);
Picture HalvesPicture(int width, int height, Color left, Color right);

// A Format_RGB32 image of one colour.
QImage Filled(int width, int height, QRgb color);

// Writes the picture to dir/name in the format its suffix names; returns the path.
QString WritePicture(const QTemporaryDir& dir, const QString& name, const Picture& p);

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

} // namespace transfold::test
