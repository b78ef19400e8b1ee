// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/core/test_support.h"

#include <QFile>
#include <QImageWriter>

#include "transfold/core/masks.h"
#include "transfold/core/studio.h"

namespace transfold::test {

// Prepares input for the engine tests and measures their results. Frames come either from a bare
// Workspace, which must be sized before its masks are whitened and DrawMask is stepped over it, or
// from a whole Studio that is started and set to a width. The other helpers build, count, store
// and read pictures.
void SizeWorkspace(Workspace& w, int width, int height, Color a, Color b)
{
    for (auto* s : {&w.Master[0], &w.Master[1], &w.Mask[0], &w.Mask[1], &w.Tmp[0], &w.Tmp[1], &w.PicOut}) {
        s->setSize(width, height);
    }
    w.Master[0].setBackColor(a);
    w.Master[1].setBackColor(b);
}

std::vector<Picture> RunSequence(Workspace& w, int ptn, int maxstep)
{
    // The masks are whitened once, before the loop, so what DrawMask leaves in them at one step is
    // still there at the next.
    for (Surface& m : w.Mask) {
        m.setBackColor(kWhite);
        m.Clear();
    }
    std::vector<Picture> frames;
    // The end is included: maxstep 4 gives five pictures, for steps 0 to 4.
    for (int ofset = 0; ofset <= maxstep; ++ofset) {
        DrawMask(w, ptn, ofset, maxstep);
        frames.push_back(w.PicOut.Image());
    }
    return frames;
}

std::vector<Picture> DrawnAtWidth(int ptn, int maxstep, int width)
{
    Studio studio;
    StartUp(studio);
    studio.setSliderWidth(width);
    studio.ApplyWidth(width);
    return studio.DrawSequence(ptn, maxstep);
}

int CountPixels(const Picture& p, Color c)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Only an exact match counts; a nearly equal shade does not.
            n += p.colorAt(x, y) == static_cast<std::int64_t>(c) ? 1 : 0;
        }
    }
    return n;
}

bool AllPixels(const Picture& p, Color c)
{
    // A picture without pixels passes, as 0 equals 0, so check the size separately where that
    // matters.
    return CountPixels(p, c) == p.width() * p.height();
}

Picture SolidPicture(int width, int height, Color c)
{
    Surface s(width, height);
    s.setBackColor(c);
    return s.Image();
}

Picture HalvesPicture(int width, int height, Color left, Color right)
{
    Surface s(width, height);
    s.setBackColor(left);
    // FillBox includes both corners, hence the - 1. With an odd width the right half gets the
    // extra column: width 5 gives 2 left and 3 right.
    s.FillBox(width / 2, 0, width - 1, height - 1, right);
    return s.Image();
}

QImage Filled(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QString WritePicture(const QTemporaryDir& dir, const QString& name, const Picture& p)
{
    const QString path = dir.filePath(name);
    // The suffix of the path picks the format, so a .jpg name stores the colours only
    // approximately.
    QImageWriter writer(path);
    writer.write(p.image());
    return path;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // An empty file and one that cannot be opened give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace transfold::test
