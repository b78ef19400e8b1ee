// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/luma_wipe.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace transfold {
namespace {

// A row of every grey 0 ... 255, declared in a colour space of gamma 2.2 (as a PNG's gAMA chunk
// declares it, which ImageMagick writes in every PNG).
QImage EveryGreyWithGamma()
{
    QImage greys(256, 1, QImage::Format_Grayscale8);
    for (int v = 0; v < 256; ++v) {
        greys.scanLine(0)[v] = static_cast<uchar>(v);
    }
    greys.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, 2.2f));
    return greys;
}

void ExpectEveryGreyKept(const LumaWipe& wipe)
{
    const QImage greys = wipe.stretchedTo(256, 1);
    ASSERT_EQ(greys.format(), QImage::Format_Grayscale8);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(greys.constScanLine(0)[v], v) << "grey " << v;
    }
}

TEST(LumaWipe, GreyValuesAreTheStoredOnesWhateverColorSpaceThePictureDeclares)
{
    {
        SCOPED_TRACE("a picture in memory");
        ExpectEveryGreyKept(LumaWipe(Picture(EveryGreyWithGamma())));
    }
    {
        SCOPED_TRACE("a PNG file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gamma.png"));
        ASSERT_TRUE(QImageWriter(path).write(EveryGreyWithGamma()));
        const Result<LumaWipe> loaded = LumaWipe::Load(path);
        ASSERT_TRUE(loaded.ok()) << loaded.describe().toStdString();
        ExpectEveryGreyKept(loaded.value());
    }
}

} // namespace
} // namespace transfold
