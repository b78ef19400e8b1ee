// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/png_convert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/tests/bmp2png/bmp_fixtures.h"

using namespace bmp2png;

namespace {

using bmp2png::test::Contents;

// Converts bitmaps in a temporary folder and checks three things about the result: the kind of
// PNG, read from its header by ReadPngHeader, the pixels, compared by SamePixels, and the folder's
// contents afterwards. Stripes and ManyColors draw pictures on either side of the 256 colours a
// palette can hold. The failing cases check that the input, any older PNG and the list of entries
// are as they were.
struct PngHeader {
    // The -1 marks a file that could not be read as a PNG; it equals no real depth or colour type,
    // so the checks fail.
    int bitDepth = -1;
    int colourType = -1;
};

PngHeader ReadPngHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // 8 bytes of signature, 4 of length, the name IHDR at 12, width at 16 and height at 20 put the
    // bit depth at 24 and the colour type at 25.
    const QByteArray bytes = file.read(26);
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG") || bytes.mid(12, 4) != "IHDR") {
        return {};
    }
    return {static_cast<uchar>(bytes[24]), static_cast<uchar>(bytes[25])};
}

// Repeats the colours row by row in the order given. The list must not be empty, and a picture
// with at least as many pixels as colours uses all of them.
QImage Stripes(const QList<QRgb>& colors, int width = 13, int height = 7)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, colors[(y * width + x) % colors.size()]);
        }
    }
    return image;
}

QImage ManyColors()
{
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Red and green alone identify x and y, so all 1024 pixels have different colours,
            // four times what a palette holds.
            image.setPixel(x, y, qRgb(x * 8, y * 8, (x ^ y) * 8));
        }
    }
    return image;
}

bool SamePixels(const QImage& a, const QImage& b)
{
    // One common format lets a paletted picture equal an RGB one that shows the same colours.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

TEST(PngPathFor, ReplacesTheLastSuffixOfTheName)
{
    // A dot counts as the start of a suffix only inside the file name and not as its first
    // character, so dir.d/noext and .hidden get .png appended. The last case maps to itself, which
    // the converter has to refuse.
    const std::pair<QString, QString> cases[] = {
        {"/f/AniBase/fade01.bmp", "/f/AniBase/fade01.png"},
        {"x.BMP", "x.png"},
        {"noext", "noext.png"},
        {"dir.d/noext", "dir.d/noext.png"},
        {".hidden", ".hidden.png"},
        {"a.b.bmp", "a.b.png"},
        {"a.png", "a.png"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(PngPathFor(in), out);
    }
}

TEST(ExactPalette, KeepsEveryColorUpTo256AndRefusesMore)
{
    QList<QRgb> colors;
    for (int k = 0; k < 256; ++k) {
        // Red is k, so the 256 colours are all different and fill the palette to its last entry;
        // 64 x 16 pixels show each of them four times.
        colors << qRgb(k, 255 - k, (k * 7) % 256);
    }
    const QImage full = Stripes(colors, 64, 16);
    const auto indexed = ExactPalette(full);
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed->colorCount(), 256);
    EXPECT_TRUE(SamePixels(*indexed, full));

    EXPECT_FALSE(ExactPalette(ManyColors()));
}

namespace {

class ConvertFileTest : public ::testing::Test {
protected:
    QString Bmp(const QString& name, const QImage& image)
    {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QStringList Entries() const
    {
        // Includes hidden entries and folders, so that a leftover temporary file cannot go
        // unnoticed.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(ConvertFileTest, KindOfPngFollowsFlagAndColorCountWithPixelsUnchanged)
{
    struct Case {
        const char* name;
        QImage image;
        bool palette8;
        int colourType; // PNG colour type: 0 grey, 2 RGB, 3 palette
    };
    const QList<QRgb> fewColors{qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(12, 34, 56)};
    const QList<QRgb> greys{qRgb(0, 0, 0), qRgb(127, 127, 127), qRgb(128, 128, 128), qRgb(255, 255, 255)};
    // The flag asks for a palette but cannot force one: many8 has 1024 colours and stays RGB,
    // while few24 has three and is RGB because the flag is off. The four greys keep their palette,
    // as 0, 127, 128, 255 is not the ramp 0, 1, 2, 3.
    const Case cases[] = {
        {"few8.bmp", Stripes(fewColors), true, 3},
        {"greys8.bmp", Stripes(greys), true, 3},
        {"one8.bmp", Stripes({qRgb(0, 90, 0)}), true, 3},
        // a palette that is the grey ramp 0, 1, ... is stored as 8-bit grey, the same pixels
        {"black8.bmp", Stripes({qRgb(0, 0, 0)}), true, 0},
        {"many8.bmp", ManyColors(), true, 2},
        {"few24.bmp", Stripes(fewColors), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Conversion> r = ConvertFile(Bmp(c.name, c.image), c.palette8);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        const PngHeader header = ReadPngHeader(r.value().outputPath);
        // Even a palette of one or three colours is stored with 8 bits per pixel, not packed into
        // fewer.
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, c.colourType);
        const QImage back(r.value().outputPath, "PNG");
        EXPECT_TRUE(SamePixels(back, c.image));
    }
}

TEST_F(ConvertFileTest, ReplacesAnOlderPngOfTheSameName)
{
    const QString bmp = Bmp("fade01.bmp", Stripes({qRgb(1, 2, 3), qRgb(4, 5, 6)}));
    QFile old(dir.path() + "/fade01.png");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(ConvertFile(bmp, true).ok());
    // The old file was not a PNG at all, so reading equal pixels shows that it was replaced and
    // not added to.
    EXPECT_TRUE(SamePixels(QImage(dir.path() + "/fade01.png", "PNG"), QImage(bmp, "BMP")));
    EXPECT_EQ(Entries(), (QStringList{"fade01.bmp", "fade01.png"}));
}

TEST_F(ConvertFileTest, BadInputIsReportedAndWritesNothing)
{
    // Takes the bytes of a valid bitmap and removes the file again, so that the count of entries
    // at the end covers only the bad inputs.
    const QByteArray good = [&] {
        const QString path = Bmp("good.bmp", ManyColors());
        const QByteArray bytes = Contents(path);
        QFile::remove(path);
        return bytes;
    }();
    // a header promising 2^31 - 1 rows of 2^31 - 1 pixels: more bytes than any size can count
    QByteArray huge = good;
    // Width is at offset 18 and height at 22, both little-endian.
    for (const int at : {18, 22}) {
        huge.replace(at, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    }
    // The files fail at different stages: the size, the signature, a header cut inside the width,
    // and pixels that end early. At 200 bytes one row of 96 and part of the next are left after
    // the 54 bytes of headers.
    const std::pair<const char*, QByteArray> cases[] = {
        {"huge_header.bmp", huge},
        {"text.bmp", "hello, not a bitmap"},
        {"empty.bmp", ""},
        {"header_only.bmp", good.left(20)},
        {"truncated.bmp", good.left(200)},
        {"one_row_short.bmp", good.left(good.size() - 32 * 4)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.path() + "/" + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const Result<Conversion> r = ConvertFile(path, true);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.message().contains(path)) << r.message().toStdString();
        EXPECT_FALSE(QFile::exists(PngPathFor(path)));
        EXPECT_EQ(Contents(path), bytes);
    }
    EXPECT_FALSE(ConvertFile(dir.path() + "/missing.bmp", false).ok());
    // One entry for each bad input: no PNG was written, and the missing file was not created.
    EXPECT_EQ(Entries().size(), std::size(cases));
}

TEST_F(ConvertFileTest, FileWhosePngNameIsItselfIsLeftAlone)
{
    const QString png = dir.path() + "/picture.png";
    ASSERT_TRUE(ManyColors().save(png, "PNG"));
    const QByteArray before = Contents(png);
    const Result<Conversion> r = ConvertFile(png, true);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(Contents(png), before);
}

TEST_F(ConvertFileTest, UnwritableTargetFailsAndLeavesNoTemporaryFile)
{
    const QString bmp = Bmp("fade01.bmp", Stripes({qRgb(9, 9, 9), qRgb(200, 0, 0)}));
    // A folder in the target's place makes the final replacement fail whatever the user's rights
    // are, which a read-only file would not do for root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("fade01.png"));
    const Result<Conversion> r = ConvertFile(bmp, true);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains("fade01.png")) << r.message().toStdString();
    // The picture itself can be encoded, so a temporary file may exist by the time the failure
    // shows; it has to be gone afterwards.
    EXPECT_EQ(Entries(), (QStringList{"fade01.bmp", "fade01.png"}));
    EXPECT_TRUE(QFileInfo(dir.path() + "/fade01.png").isDir());
}

TEST_F(ConvertFileTest, PictureTallerThanThePngEncoderTakesIsRefusedWithItsSize)
{
    // a column of 1000001 pixels: a valid bitmap, past the million pixels a side libpng writes
    QByteArray column(1000001 * 4, '\0');
    const QString bmp = dir.path() + "/column.bmp";
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One palette entry and no masks; all pixels are index 0. Decoded it takes about 4 MB, far
    // below the reader's limit, so the refusal has to come from the PNG side.
    file.write(test::BmpFile({1, 1000001, 8, 0, {qRgb(0, 0, 0)}, {}, column}));
    file.close();
    const QByteArray older = "an older PNG";
    QFile png(dir.path() + "/column.png");
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(older);
    png.close();

    const Result<Conversion> r = ConvertFile(bmp, false);
    EXPECT_EQ(r.code(), StatusCode::Unsupported);
    EXPECT_TRUE(r.message().contains(bmp)) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains("1 x 1000001")) << r.message().toStdString();
    // The size must be refused before the target is replaced, or the older PNG would be lost for
    // nothing.
    EXPECT_EQ(Contents(png.fileName()), older);
    EXPECT_EQ(Entries(), (QStringList{"column.bmp", "column.png"}));
}
