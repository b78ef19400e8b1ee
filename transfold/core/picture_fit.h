// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a master shows its drop holder's picture in Picture mode: stretched to the master's size,
// fitted whole inside it, or filling it.
#include <optional>

#include <QString>
#include <QStringList>

#include "transfold/core/picture.h"
#include "transfold/core/surface.h"

namespace transfold {

enum class PictureFit {
    Stretch, // the picture stretched to the master's full width and height (the first choice)
    Fit,     // the whole picture, its proportion kept, centred; the rest in the master's BackColor
    Fill,    // the master covered, the proportion kept, centred; what runs over is cut off
};

// The names the command line takes and shows: "stretch", "fit", "fill".
QString PictureFitName(PictureFit fit);
QStringList PictureFitNames();
// The fit of a name in any letter case; nothing for another name.
std::optional<PictureFit> PictureFitNamed(const QString& name);

// Where the picture lies on the master, in whole pixels; with Fill it runs past the master's edges
// (x or y negative). A side that comes within one pixel of the master's is the master's, so that a
// picture of the masters' own proportion covers them without a hairline of background. An empty
// picture or master gives the master's own box.
struct PictureBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureBox PictureBoxFor(int masterWidth, int masterHeight, int pictureWidth, int pictureHeight,
                         PictureFit fit);

// Paints the picture into the master as `fit` says, as a plain copy (nearest neighbour). Stretch
// and Fill cover the whole master; Fit clears it to its BackColor first (without its Picture).
void PaintPicture(Surface& master, const Picture& picture, PictureFit fit);

} // namespace transfold
