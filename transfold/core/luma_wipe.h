// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grey picture as a custom wipe, as video editors' luma transitions work: at step k of m a pixel
// shows the second master where its grey value v satisfies v * m < 256 * k, the first elsewhere.
#include <QImage>
#include <QString>

#include "transfold/core/picture.h"
#include "transfold/core/result.h"
#include "transfold/core/workspace.h"

namespace transfold {

class LumaWipe {
public:
    LumaWipe() = default; // the empty wipe
    // A picture of any colours; its grey values are taken (a grey pixel keeps its value).
    explicit LumaWipe(const Picture& picture);

    // The picture file read as LoadPicture reads masters. A file that is not a picture (or that
    // cannot be read) fails with a message naming the file and the cause.
    static Result<LumaWipe> Load(const QString& path);

    bool isNull() const { return m_greys.isNull(); }
    // The grey values stretched to width x height (both at least 1), as Format_Grayscale8; an
    // empty image for the empty wipe.
    QImage stretchedTo(int width, int height) const;

private:
    QImage m_greys; // Format_Grayscale8 at the picture's own size
};

// Step ofset of maxstep (at least 1) of a luma wipe whose greys have the masks' size: Mask(1) is
// black where v * maxstep < 256 * ofset, Mask(0) its NOT, then MergePicture. Step 0 is the first
// master whole, step maxstep the second whole. Both masks must have been cleared white.
void MaskLuma(Workspace& w, const QImage& greys, int ofset, int maxstep);

} // namespace transfold
