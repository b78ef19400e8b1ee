// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture_fit.h"

#include <algorithm>
#include <cstdlib>

#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Turns a fit choice into a placement box and paints a picture there, and converts choices to and
// from their names. One table drives all three name functions, so a new choice needs a row there
// as well as a case in the box arithmetic. Painting first computes the box from both sizes, then
// hands it to the surface, which does the scaling.
struct FitEntry {
    PictureFit fit;
    const char* name;
};

constexpr FitEntry kFits[] = {
    {PictureFit::Stretch, "stretch"},
    {PictureFit::Fit, "fit"},
    {PictureFit::Fill, "fill"},
};

// A scaled side within one pixel of the master's side is taken as the master's.
int SnappedSide(double scaled, int masterSide)
{
    // At least 1, so a very thin picture never loses a side; for a master side of 75, a scaled 74
    // becomes 75.
    const int side = std::max(1, RoundToInt(scaled));
    return std::abs(side - masterSide) <= 1 ? masterSide : side;
}

} // namespace

QString PictureFitName(PictureFit fit)
{
    for (const FitEntry& e : kFits) {
        if (e.fit == fit) {
            return QString::fromLatin1(e.name);
        }
    }
    return {};
}

QStringList PictureFitNames()
{
    QStringList names;
    for (const FitEntry& e : kFits) {
        names << QString::fromLatin1(e.name);
    }
    return names;
}

std::optional<PictureFit> PictureFitNamed(const QString& name)
{
    for (const FitEntry& e : kFits) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            return e.fit;
        }
    }
    return std::nullopt;
}

PictureBox PictureBoxFor(int masterWidth, int masterHeight, int pictureWidth, int pictureHeight,
                         PictureFit fit)
{
    const PictureBox whole{0, 0, masterWidth, masterHeight};
    // Returning early for empty sizes also keeps the divisions below from dividing by zero.
    if (fit == PictureFit::Stretch || masterWidth <= 0 || masterHeight <= 0 || pictureWidth <= 0 ||
        pictureHeight <= 0) {
        return whole;
    }
    const double across = static_cast<double>(masterWidth) / pictureWidth;
    const double down = static_cast<double>(masterHeight) / pictureHeight;
    // Master 100 x 50, picture 100 x 100: the ratios are 1 and 0.5, so Fit gives 50 x 50 at x 25,
    // Fill 100 x 100 at y -25.
    const double scale = fit == PictureFit::Fit ? std::min(across, down) : std::max(across, down);
    PictureBox box;
    box.width = SnappedSide(pictureWidth * scale, masterWidth);
    box.height = SnappedSide(pictureHeight * scale, masterHeight);
    box.x = RoundToInt((masterWidth - box.width) / 2.0);
    box.y = RoundToInt((masterHeight - box.height) / 2.0);
    return box;
}

void PaintPicture(Surface& master, const Picture& picture, PictureFit fit)
{
    const PictureBox box =
        PictureBoxFor(master.width(), master.height(), picture.width(), picture.height(), fit);
    // Must precede the painting, or the uncovered strips would keep old pixels.
    if (fit == PictureFit::Fit) {
        master.setPicture(Picture()); // leaves BackColor everywhere
    }
    master.PaintImage(picture, box.x, box.y, box.width, box.height);
}

} // namespace transfold
