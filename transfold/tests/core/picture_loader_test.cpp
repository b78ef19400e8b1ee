#include <gtest/gtest.h>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include "picture_loader.h"
#include "test_support.h"

using namespace transfold;

TEST(PictureLoader, RefusesNamesEndingInGifInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"photo.GIF", true}, {"x.gif", true}, {"bigif", true}, {"a.Gif", true}, {"gif", true},
        {"a.gif.png", false}, {"gi", false}, {"a.jpg", false}, {"", false}, {"a.giff", false},
    };
    for (const auto& [name, refused] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsRefusedPictureName(QString::fromUtf8(name)), refused);
    }
}

TEST(PictureLoader, ReadsBmpJpegAndPngAtTheirPixelSize)
{
    QTemporaryDir dir;
    const Picture p = test::HalvesPicture(40, 30, 0x000000FF, 0x00FF0000);
    for (const char* name : {"p.bmp", "p.png", "p.jpg", "p.JPEG"}) {
        SCOPED_TRACE(name);
        const QString path = test::WritePicture(dir, QString::fromUtf8(name), p);
        const LoadResult r = LoadPicture(path);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.picture.width(), 40);
        EXPECT_EQ(r.picture.height(), 30);
        EXPECT_NEAR(static_cast<double>(r.picture.pixelAt(2, 2) & 0xFF), 255, 8);
    }
}

TEST(PictureLoader, FailuresNameTheFileAndNeverThrow)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG\r\n\x1a\n truncated");
    f.close();
    const QString bmpHeaderOnly = dir.filePath(QStringLiteral("short.bmp"));
    QFile g(bmpHeaderOnly);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("BM\x10\x00\x00\x00", 6);
    g.close();
    for (const QString& path : {junk, bmpHeaderOnly, dir.filePath(QStringLiteral("missing.bmp")), dir.path(),
                                dir.filePath(QStringLiteral("anim.gif"))}) {
        SCOPED_TRACE(path.toStdString());
        const LoadResult r = LoadPicture(path);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.picture.isNull());
        EXPECT_TRUE(r.error.contains(path));
    }
}

TEST(PictureLoader, TransparentPartsAreLaidOverWhite)
{
    QTemporaryDir dir;
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(path));
    const LoadResult r = LoadPicture(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture.pixelAt(0, 0), 0x00FFFFFF);
    EXPECT_EQ(r.picture.pixelAt(1, 0), 0x00FF0000);
}
