// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/luma_wipe.h"

#include "transfold/core/masks.h"
#include "transfold/core/picture_loader.h"

namespace transfold {

LumaWipe::LumaWipe(const Picture& picture)
{
    if (picture.isNull()) {
        return;
    }
    // each pixel's own grey, whatever colour space the file declares (a PNG's gamma, say): Qt's
    // conversion to grey would map the values through it, and a grey v would no longer be v
    const QImage& rgb = picture.image();
    m_greys = QImage(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = m_greys.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            out[x] = static_cast<uchar>(qGray(in[x]));
        }
    }
}

Result<LumaWipe> LumaWipe::Load(const QString& path)
{
    const Result<Picture> loaded = LoadPicture(path);
    if (!loaded.ok()) {
        return Status{loaded.code(), QStringLiteral("--luma: %1").arg(loaded.describe())};
    }
    return LumaWipe(loaded.value());
}

QImage LumaWipe::stretchedTo(int width, int height) const
{
    if (isNull() || width < 1 || height < 1) {
        return {};
    }
    if (m_greys.width() == width && m_greys.height() == height) {
        return m_greys;
    }
    return m_greys.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

void MaskLuma(Workspace& w, const QImage& greys, int ofset, int maxstep)
{
    const int steps = maxstep < 1 ? 1 : maxstep;
    const int width = w.Mask[1].width();
    const int height = w.Mask[1].height();
    QImage mask(width, height, QImage::Format_RGB32);
    const long threshold = 256L * ofset;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        const uchar* v = y < greys.height() ? greys.constScanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            // a pixel the greys do not reach counts as white, the last to turn
            const long grey = v != nullptr && x < greys.width() ? v[x] : 255;
            row[x] = grey * steps < threshold ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    w.Mask[1].PaintImage(Picture(mask), 0, 0);
    w.Mask[0].PaintImage(w.Mask[1].Image(), 0, 0, RasterOp::NotSrcCopy);
    MergePicture(w);
}

} // namespace transfold
