#include <gtest/gtest.h>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include "transfold/core/picture_loader.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

TEST(PictureLoader, RefusesNamesEndingInGifInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"photo.GIF", true},  {"x.gif", true}, {"bigif", true},  {"a.Gif", true}, {"gif", true},
        {"a.gif.png", false}, {"gi", false},   {"a.jpg", false}, {"", false},     {"a.giff", false},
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
        const Result<Picture> r = LoadPicture(path);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r.value().width(), 40);
        EXPECT_EQ(r.value().height(), 30);
        EXPECT_NEAR(static_cast<double>(r.value().colorAt(2, 2) & 0xFF), 255, 8);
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
        const Result<Picture> r = LoadPicture(path);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.value().isNull());
        EXPECT_TRUE(r.message().contains(path));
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
    const Result<Picture> r = LoadPicture(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().colorAt(0, 0), 0x00FFFFFF);
    EXPECT_EQ(r.value().colorAt(1, 0), 0x00FF0000);
}

TEST(PictureLoader, PhotosBeyondQtsDefaultLimitLoadAndHugeOnesAreRefusedByName)
{
    QTemporaryDir dir;
    // 6000 x 6000 takes 144 MB decoded, above the 128 MB that Qt's reader allows by default
    QImage photo(6000, 6000, QImage::Format_RGB888);
    photo.fill(QColor(10, 200, 30));
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(path, "JPEG", 50));
    photo = QImage();
    const Result<Picture> r = LoadPicture(path);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.value().width(), 6000);
    EXPECT_EQ(r.value().height(), 6000);

    // a PNG header promising 40000 x 40000 pixels (6.4 GB decoded): refused by its size
    const auto be32 = [](quint32 v) {
        QByteArray out;
        for (int k = 3; k >= 0; --k) {
            out.append(static_cast<char>((v >> (8 * k)) & 0xFF));
        }
        return out;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : body) {
            crc ^= static_cast<quint8>(c);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
            }
        }
        return be32(static_cast<quint32>(data.size())) + body + be32(~crc);
    };
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                           chunk("IHDR", be32(40000) + be32(40000) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
                           chunk("IDAT", QByteArray()) + chunk("IEND", QByteArray());
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    const Result<Picture> refused = LoadPicture(huge);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(huge));
    EXPECT_TRUE(refused.message().contains(QStringLiteral("40000 x 40000")))
        << refused.message().toStdString();
}
