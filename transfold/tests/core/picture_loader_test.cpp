// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture_loader.h"

#include <cstdio>

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/native_name.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

// Writes `bytes` as the whole file at `path`; whether it could.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    // The file closes when f goes out of scope, so a test can load it as soon as this returns.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(PictureLoader, RefusesNamesEndingInGifInAnyCase)
{
    // The last three letters decide, with no dot needed: "bigif" and plain "gif" are refused.
    // "a.gif.png" and "a.giff" pass because they end otherwise, and "gi" and the empty name are
    // shorter than the ending.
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
    // Colours are 0x00BBGGRR, so 0x000000FF is red and 0x00FF0000 is blue.
    const Picture p = test::HalvesPicture(40, 30, 0x000000FF, 0x00FF0000);
    for (const char* name : {"p.bmp", "p.png", "p.jpg", "p.JPEG"}) {
        SCOPED_TRACE(name);
        const QString path = test::WritePicture(dir, QString::fromUtf8(name), p);
        const Result<Picture> r = LoadPicture(path);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r.value().width(), 40);
        EXPECT_EQ(r.value().height(), 30);
        // The low byte is red. The margin of 8 is there for JPEG, which is lossy; pixel (2, 2)
        // lies near the corner, well away from the edge between the halves.
        EXPECT_NEAR(static_cast<double>(r.value().colorAt(2, 2) & 0xFF), 255, 8);
    }
}

TEST(PictureLoader, FailuresNameTheFileAndNeverThrow)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    ASSERT_TRUE(WriteBytes(junk, "\x89PNG\r\n\x1a\n truncated"));
    const QString bmpHeaderOnly = dir.filePath(QStringLiteral("short.bmp"));
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. Six bytes stop short of the 14-byte file header.
    ASSERT_TRUE(WriteBytes(bmpHeaderOnly, QByteArray("BM\x10\x00\x00\x00", 6)));
    // Five ways to fail: a PNG signature with no valid chunk after it, a cut header, a file that
    // does not exist, a folder, and a name ending in gif.
    for (const QString& path : {junk, bmpHeaderOnly, dir.filePath(QStringLiteral("missing.bmp")), dir.path(),
                                dir.filePath(QStringLiteral("anim.gif"))}) {
        SCOPED_TRACE(path.toStdString());
        const Result<Picture> r = LoadPicture(path);
        EXPECT_FALSE(r.ok());
        // The value of a failed result may still be asked for and is a null picture.
        EXPECT_TRUE(r.value().isNull());
        EXPECT_TRUE(r.message().contains(path));
    }
}

TEST(PictureLoader, TransparentPartsAreLaidOverWhite)
{
    QTemporaryDir dir;
    QImage image(2, 1, QImage::Format_ARGB32);
    // Red with alpha 0: if the loader merely dropped the alpha, this pixel would come out red
    // instead of white.
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(path));
    const Result<Picture> r = LoadPicture(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().colorAt(0, 0), 0x00FFFFFF);
    // Opaque blue passes unchanged and lands in the high byte, which also pins the order of the
    // channels.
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
    // Frees the 108 MB of pixels (6000 x 6000 x 3 bytes) before the loader needs its own memory
    // for the same photo.
    photo = QImage();
    const Result<Picture> r = LoadPicture(path);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.value().width(), 6000);
    EXPECT_EQ(r.value().height(), 6000);

    // a PNG header promising 40000 x 40000 pixels (6.4 GB decoded): refused by its size
    const auto be32 = [](quint32 v) {
        // PNG numbers have the high byte first: 40000 is 0x9C40 and becomes 00 00 9C 40.
        QByteArray out;
        for (int k = 3; k >= 0; --k) {
            out.append(static_cast<char>((v >> (8 * k)) & 0xFF));
        }
        return out;
    };
    // Builds one PNG chunk: length, type, data, checksum. The length counts the data alone, while
    // the checksum covers type and data. It has to be right, or a reader could refuse the file for
    // a bad checksum and the size would go untested.
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : body) {
            // The cast matters where char is signed: a byte such as 0x9C would otherwise widen to
            // a negative number and flip the upper 24 bits of the sum as well.
            crc ^= static_cast<quint8>(c);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
            }
        }
        return be32(static_cast<quint32>(data.size())) + body + be32(~crc);
    };
    // The IDAT chunk is empty, so the file is tiny and only the header claims the huge size.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                           chunk("IHDR", be32(40000) + be32(40000) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
                           chunk("IDAT", QByteArray()) + chunk("IEND", QByteArray());
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(WriteBytes(huge, png));
    const Result<Picture> refused = LoadPicture(huge);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(huge));
    // The message has to give the dimensions, which shows that the refusal came from the size and
    // not from the missing pixel data.
    EXPECT_TRUE(refused.message().contains(QStringLiteral("40000 x 40000")))
        << refused.message().toStdString();
}

namespace {

// A 4 x 2 bitmap with a 40-byte header and a palette of red, green and blue; `compression` 1 is
// RLE8 over `pixels`, 3 is 16-bit with RGB565 masks.
QByteArray SmallBmp(int bitsPerPixel, quint32 compression, const QByteArray& pixels)
{
    // Bitmap fields have the low byte first: 0xF800 in 4 bytes becomes 00 F8 00 00.
    const auto le = [](quint32 value, int size) {
        QByteArray out;
        for (int k = 0; k < size; ++k) {
            out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
        }
        return out;
    };
    QByteArray extra;
    // The three masks stand where the palette would, right after the header. Both are 12 bytes
    // long.
    if (compression == 3) {
        extra = le(0xF800, 4) + le(0x07E0, 4) + le(0x001F, 4);
    } else {
        extra = le(0xFF0000, 4) + le(0x00FF00, 4) + le(0x0000FF, 4); // B, G, R, 0 each
    }
    // File header, info header, then the masks or palette: 14 + 40 + 12 = 66, where the pixels
    // begin.
    const quint32 offset = 14 + 40 + static_cast<quint32>(extra.size());
    // The height of 2 is positive, so `pixels` starts with the bottom row. The palette size is
    // given as 3 because zero would mean a full palette of 256 entries for 8 bits; with masks
    // there is no palette and it stays 0.
    return "BM" + le(offset + static_cast<quint32>(pixels.size()), 4) + le(0, 4) + le(offset, 4) + le(40, 4) +
           le(4, 4) + le(2, 4) + le(1, 2) + le(static_cast<quint32>(bitsPerPixel), 2) + le(compression, 4) +
           le(static_cast<quint32>(pixels.size()), 4) + le(0, 4) + le(0, 4) +
           le(compression == 3 ? 0 : 3, 4) + le(0, 4) + extra + pixels;
}

} // namespace

TEST(PictureLoader, BitmapsAreReadWholeOrRefusedTheSameOnEveryRun)
{
    QTemporaryDir dir;
    // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value, which a lambda returning the
    // path does not allow.
    const auto put = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    };
    // bottom row: index 1, a delta of 2 to the right, index 2; the top row left out by the end of
    // bitmap. Every skipped pixel is index 0, red.
    const QString delta =
        put("delta.bmp", SmallBmp(8, 1, QByteArray("\x01\x01\x00\x02\x02\x00\x01\x02\x00\x00\x00\x01", 12)));
    // bottom row: two pixels of index 1 and an end of line; the top row: four of index 2
    const QString eol = put("eol.bmp", SmallBmp(8, 1, QByteArray("\x02\x01\x00\x00\x04\x02\x00\x01", 8)));
    // The first five bytes of the file above: it ends after the run length 4, before the index
    // that the run should repeat.
    const QString cut = put("cut.bmp", SmallBmp(8, 1, QByteArray("\x02\x01\x00\x00\x04", 5)));
    // RGB565: white, pure red, pure green, half blue on both rows
    const QString deep =
        put("rgb565.bmp", SmallBmp(16, 3, QByteArray("\xFF\xFF\x00\xF8\xE0\x07\x10\x00", 8).repeated(2)));

    // Expected colours, top row first, as 0x00BBGGRR. In the delta file, the bottom row is green
    // at x = 0, skips x = 1 and 2, which stay red, and is blue at x = 3. In the 16-bit file, the
    // blue value 16 of 31 widens to 132, or 0x84.
    const std::pair<QString, QList<std::int64_t>> good[] = {
        {delta, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000}},
        {eol, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF}},
        {deep, {0xFFFFFF, 0x0000FF, 0x00FF00, 0x840000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0x840000}},
    };
    for (const auto& [path, colors] : good) {
        SCOPED_TRACE(path.toStdString());
        const Result<Picture> r = LoadPicture(path);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        QList<std::int64_t> seen;
        // Rows run from the top, the order of the expected lists, although the file stores the
        // bottom row first.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                seen << r.value().colorAt(x, y);
            }
        }
        EXPECT_EQ(seen, colors);
    }
    const Result<Picture> refused = LoadPicture(cut);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().startsWith(cut + QStringLiteral(": truncated BMP file")))
        << refused.message().toStdString();
}

// A photo cut short (its first 300 bytes) or with its data damaged is refused, naming the file,
// though the JPEG decoder would hand back a picture filled in with grey.
TEST(PictureLoader, ACutOrDamagedJpegIsRefusedByName)
{
    QTemporaryDir dir;
    // Varied pixels keep the compressed data long enough to damage. The factors keep each channel
    // within a byte: 63 * 4 = 252 and 47 * 5 = 235.
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        }
    }
    const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(photo.save(whole, "JPEG", 90));
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The cuts below rely on this: 300 bytes must be well short of the whole, and removing 40 must
    // leave most of the data in place.
    ASSERT_GT(bytes.size(), 1000);
    QByteArray damaged = bytes;
    // a marker in the middle of the entropy-coded data
    damaged[damaged.size() / 2] = '\xFF';
    // FF D3 is a restart marker. The length of the file is unchanged, so this case cannot be
    // caught by looking for a missing end.
    damaged[damaged.size() / 2 + 1] = '\xD3';
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut.jpg", bytes.left(300)},
        {"cut-late.jpg", bytes.left(bytes.size() - 40)},
        {"damaged.jpg", damaged},
    };
    // The intact photo must load first; otherwise the refusals below would say nothing about the
    // damage.
    ASSERT_TRUE(LoadPicture(whole).ok());
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(WriteBytes(path, content));
        const Result<Picture> r = LoadPicture(path);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.code(), StatusCode::Unreadable);
        EXPECT_TRUE(r.message().startsWith(path + QStringLiteral(": "))) << r.message().toStdString();
        EXPECT_TRUE(r.value().isNull());
    }
}

// A name that is not UTF-8 is opened as its own bytes.
TEST(PictureLoader, ANameThatIsNotUtf8IsReadAsItsOwnBytes)
{
    QTemporaryDir dir;
    const QString plain =
        test::WritePicture(dir, QStringLiteral("plain.png"), test::SolidPicture(5, 4, 0x0000FF));
    // The path is put together as bytes and renamed by the system call, so the file gets the lone
    // byte E9 in its name without help from NameFromNative, which is used only for the load.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/p\xe9.png";
    ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), latin1.constData()), 0);
    const Result<Picture> r = LoadPicture(NameFromNative(latin1));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // The width of 5 shows that the renamed picture was the one read.
    EXPECT_EQ(r.value().width(), 5);
}
