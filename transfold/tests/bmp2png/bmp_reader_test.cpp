// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/bmp_reader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include "transfold/tests/bmp2png/bmp_fixtures.h"

using namespace bmp2png;

namespace {

using test::BmpFile;
using test::BmpSpec;
using transfold::DecodeBmp;
using transfold::StatusCode;

// Checks the BMP decoder on bytes from two sources: files that Qt writes, whole or with bytes cut
// or overwritten, and files assembled field by field from a BmpSpec by BmpFile. Pattern draws the
// pictures that QtBmp turns into files, and Pixels flattens a decoded picture into colours, top
// row first, so that pictures of different formats can be compared. The tests go from memory
// through DecodeBmp, except the last two, which go through ReadBmpFile and also check that its
// messages start with the path. Red, green and blue serve as palette entries 0, 1 and 2, so a
// wrong index shows as a wrong colour.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);

QByteArray QtBmp(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore holds the finished file once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QList<QRgb> Pixels(const QImage& image)
{
    QList<QRgb> out;
    // Converting first resolves palette indices to colours and gives pictures without alpha an
    // alpha of 255, the same as qRgb, so the lists compare directly.
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            out << rgb.pixel(x, y);
        }
    }
    return out;
}

// Draws a picture whose neighbouring pixels differ, so shifted or swapped rows are noticed. The
// colors argument counts only for the indexed formats and must be above 0 there, as it is a
// divisor. The default width of 23 makes rows need padding to four bytes: 3 bytes at 1 bit, 23 at
// 8 bits and 69 at 24 bits.
QImage Pattern(QImage::Format format, int colors, int width = 23, int height = 9)
{
    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QList<QRgb> table;
        for (int k = 0; k < colors; ++k) {
            // Blue is 255 - k, so up to 256 entries all differ and no wrong index can pass as the
            // right one.
            table << qRgb(k * 37 % 256, k * 91 % 256, 255 - k);
        }
        // The table has to be in place before the pixels: for these formats setPixel takes an
        // index and rejects one outside the table.
        image.setColorTable(table);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The modulo keeps each index inside the table: the last pixel of a 23 x 9 picture
                // gives 22 * 3 + 8 * 7 = 122, which is index 10 of 16.
                image.setPixel(x, y, static_cast<uint>((x * 3 + y * 7) % colors));
            }
        }
        return image;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 11, y * 29, (x * y) % 256));
        }
    }
    return image;
}
} // namespace

TEST(BmpReader, DecodesEveryDepthQtWritesAsQtDoes)
{
    // Qt picks the depth from the picture: an indexed one with at most 16 table entries is written
    // with 4 bits, a larger one with 8, and RGB32 with 24. The single pixel is the smallest row, 3
    // bytes of colour and 1 of padding.
    const std::pair<const char*, QImage> cases[] = {
        {"1-bit", Pattern(QImage::Format_Mono, 2)},
        {"4-bit", Pattern(QImage::Format_Indexed8, 16)},
        {"8-bit", Pattern(QImage::Format_Indexed8, 200)},
        {"24-bit", Pattern(QImage::Format_RGB32, 0)},
        {"one pixel", Pattern(QImage::Format_RGB32, 0, 1, 1)},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        const transfold::Result<QImage> decoded = DecodeBmp(QtBmp(image));
        ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
        // Paletted files are expected as RGB32 too, so callers never have to deal with a colour
        // table.
        EXPECT_EQ(decoded.value().format(), QImage::Format_RGB32);
        EXPECT_EQ(Pixels(decoded.value()), Pixels(image));
    }
}

TEST(BmpReader, TopDownRowsAndThirtyTwoBitAlphaMasks)
{
    // 2 x 2, 32 bits, rows stored top-down, masks for red, green, blue and alpha (V5 layout
    // is not needed: a 40-byte header with compression 6 carries four masks)
    BmpSpec spec;
    spec.width = 2;
    // A negative height means that the first stored row is the top one. Taking it as bottom-up
    // would swap the two pairs of pixels.
    spec.height = -2;
    spec.bitsPerPixel = 32;
    spec.compression = 6;
    spec.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Each pixel is a little-endian 32-bit number: 00 FF 00 80 reads as 0x8000FF00, so alpha is
    // 0x80 = 128 and green 255. The explicit length of 16 is needed because the data contains zero
    // bytes.
    spec.pixels = QByteArray("\x00\x00\xFF\xFF"
                             "\x00\xFF\x00\x80"
                             "\xFF\x00\x00\x00"
                             "\x10\x20\x30\xFF",
                             16);
    const transfold::Result<QImage> decoded = DecodeBmp(BmpFile(spec));
    ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
    EXPECT_EQ(decoded.value().format(), QImage::Format_ARGB32);
    // The third pixel keeps its blue of 255 although its alpha is 0, so colours must not be
    // multiplied by alpha on the way.
    EXPECT_EQ(Pixels(decoded.value()), (QList<QRgb>{qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128),
                                                    qRgba(0, 0, 255, 0), qRgba(0x30, 0x20, 0x10, 255)}));
}

TEST(BmpReader, SixteenBitChannelsAreWidenedByBitReplication)
{
    struct Case {
        const char* name;
        quint32 compression;
        QList<quint32> masks;
        quint16 pixel;
        QRgb expected;
    };
    // Widening repeats a field's top bits below it. In 0x8410 red and blue are 16 of 31, giving 16
    // << 3 | 16 >> 2 = 132, and green is 32 of 63, giving 32 << 2 | 32 >> 4 = 130. The largest
    // field value thus reaches 255, where a plain shift would stop at 248 for five bits. Without
    // masks the layout is 5-5-5.
    const Case cases[] = {
        {"RGB565 white", 3, {0xF800, 0x07E0, 0x001F}, 0xFFFF, qRgb(255, 255, 255)},
        {"RGB565 halves", 3, {0xF800, 0x07E0, 0x001F}, 0x8410, qRgb(132, 130, 132)},
        {"RGB565 black", 3, {0xF800, 0x07E0, 0x001F}, 0x0000, qRgb(0, 0, 0)},
        {"RGB555 white, no masks", 0, {}, 0x7FFF, qRgb(255, 255, 255)},
        {"RGB555 red 1", 0, {}, 0x0400, qRgb(8, 0, 0)},
        {"RGB555 white, bit fields", 3, {0x7C00, 0x03E0, 0x001F}, 0x7FFF, qRgb(255, 255, 255)},
        {"RGB444 white", 3, {0x0F00, 0x00F0, 0x000F}, 0x0FFF, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = 1;
        spec.height = 1;
        spec.bitsPerPixel = 16;
        spec.compression = c.compression;
        spec.masks = c.masks;
        // One pixel takes two bytes, but a row is padded to four.
        spec.pixels = QByteArray(4, '\0');
        // The low byte is stored first: 0x8410 becomes 10 84.
        spec.pixels[0] = static_cast<char>(c.pixel & 0xFF);
        spec.pixels[1] = static_cast<char>(c.pixel >> 8);
        const transfold::Result<QImage> decoded = DecodeBmp(BmpFile(spec));
        ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
        EXPECT_EQ(decoded.value().pixel(0, 0), c.expected);
    }
}

TEST(BmpReader, PixelsThatRleCodesSkipArePaletteIndexZero)
{
    struct Case {
        const char* name;
        int bitsPerPixel;
        QByteArray stream;
        QList<QRgb> expected; // top row first
    };
    // Rows in a stream run from the bottom up, while the expected lists start at the top. In the
    // RLE4 case the first run therefore gives the second half of the list, and the fourth pixel of
    // both rows, which no code sets, comes out red.
    const Case cases[] = {
        {"RLE8 delta and end of bitmap",
         8,
         test::RleDeltaStream(),
         {kRed, kRed, kRed, kRed, kGreen, kRed, kRed, kBlue}},
        {"RLE8 end of line",
         8,
         test::RleEndOfLineStream(),
         {kBlue, kBlue, kBlue, kBlue, kGreen, kGreen, kRed, kRed}},
        // RLE4: a run of 3 alternating 1 and 2, an end of line; a literal run of 3 pixels 2, 1, 2
        {"RLE4 runs and literal",
         4,
         QByteArray("\x03\x12\x00\x00\x00\x03\x21\x20\x00\x01", 10),
         {kBlue, kGreen, kBlue, kRed, kGreen, kBlue, kGreen, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.bitsPerPixel = c.bitsPerPixel;
        // Compression 1 is RLE8 and 2 is RLE4; each is valid only with its own depth.
        spec.compression = c.bitsPerPixel == 8 ? 1 : 2;
        // Index 0 is red rather than black, so a skipped pixel can be told from memory that was
        // merely zeroed.
        spec.palette = {kRed, kGreen, kBlue};
        spec.pixels = c.stream;
        const transfold::Result<QImage> decoded = DecodeBmp(BmpFile(spec));
        ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
        EXPECT_EQ(Pixels(decoded.value()), c.expected);
    }
}

TEST(BmpReader, FilesThatEndBeforeTheirPixelsAreRefusedAsTruncated)
{
    BmpSpec rle8;
    rle8.width = 4;
    rle8.height = 3;
    rle8.compression = 1;
    rle8.palette = {kRed, kGreen};
    rle8.pixels = QByteArray("\x04\x01\x00\x00\x04\x00\x00\x00", 8); // two rows of three, no end
    // The variants start as copies, so they differ from the first only in the fields set below.
    BmpSpec rle4 = rle8;
    rle4.bitsPerPixel = 4;
    rle4.compression = 2;
    rle4.height = 1;
    rle4.pixels = QByteArray("\x00\x04\x12", 3); // a literal run of 4 pixels with one byte of two
    BmpSpec delta = rle8;
    // A delta code, 00 02, needs two more bytes, the steps right and up; only the first is there.
    delta.pixels = QByteArray("\x00\x02\x01", 3);
    // 54 bytes of headers and 9 rows of 72 bytes make 702 bytes. The cuts below fall in the last
    // pixel, right after the headers, inside the second header and right after the first.
    const QByteArray rows = QtBmp(Pattern(QImage::Format_RGB32, 0));
    const std::pair<const char*, QByteArray> cases[] = {
        {"RLE8 missing its last row", BmpFile(rle8)},
        {"RLE4 literal run cut", BmpFile(rle4)},
        {"RLE delta cut", BmpFile(delta)},
        {"uncompressed, last pixel cut", rows.left(rows.size() - 4)}, // 3 of its bytes are padding
        {"uncompressed, no pixels", rows.left(54)},
        {"header cut", rows.left(30)},
        {"file header only", rows.left(14)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const transfold::Result<QImage> decoded = DecodeBmp(bytes);
        EXPECT_EQ(decoded.code(), StatusCode::Truncated) << decoded.message().toStdString();
        EXPECT_TRUE(decoded.message().contains("truncated")) << decoded.message().toStdString();
        // A cut file must not hand out the rows read so far: the picture is null whenever there is
        // a fault.
        EXPECT_TRUE(decoded.value().isNull());
    }
}

TEST(BmpReader, HeadersNoBitmapHasAreRefused)
{
    const QByteArray good = QtBmp(Pattern(QImage::Format_RGB32, 0));
    // Overwrites bytes in a fresh copy of the valid file. The length and all other fields stay as
    // they were, so each case has just one fault.
    const auto with = [&](int at, QByteArray bytes) {
        return QByteArray(good).replace(at, bytes.size(), bytes);
    };
    // The offsets are those of the two headers: 10 is where the pixels start, 14 the header size,
    // 18 the width, 22 the height, 28 the bits per pixel and 30 the compression. The square case
    // writes width and height in one go; its decoded size is close to 2^64 bytes, which would
    // overflow a signed 64-bit product. The last case puts the pixels at 65535 in a file of 702
    // bytes.
    const std::tuple<const char*, QByteArray, StatusCode> cases[] = {
        {"not BM", with(0, "XX"), StatusCode::NotBmp},
        {"empty", QByteArray(), StatusCode::NotBmp},
        {"2 bits per pixel", with(28, QByteArray("\x02\x00", 2)), StatusCode::Unsupported},
        {"JPEG compression", with(30, QByteArray("\x04\x00\x00\x00", 4)), StatusCode::Unsupported},
        {"RLE8 at 24 bits", with(30, QByteArray("\x01\x00\x00\x00", 4)), StatusCode::Unsupported},
        {"width 0", with(18, QByteArray("\x00\x00\x00\x00", 4)), StatusCode::Unsupported},
        {"header of 20 bytes", with(14, QByteArray("\x14\x00\x00\x00", 4)), StatusCode::Unsupported},
        {"2^31 - 1 square", with(18, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8)),
         StatusCode::TooLarge},
        {"pixels past the end", with(10, QByteArray("\xFF\xFF\x00\x00", 4)), StatusCode::Truncated},
    };
    for (const auto& [name, bytes, fault] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DecodeBmp(bytes).code(), fault) << DecodeBmp(bytes).message().toStdString();
    }
}

TEST(BmpReader, PicturesUpTo512MbDecodedAreReadAndLargerOnesRefusedWithTheirSize)
{
    QTemporaryDir dir;
    // 6000 x 6000 at 8 bits: 36 MB on disk, 144 MB decoded, past Qt's 128 MB default
    BmpSpec big;
    big.width = 6000;
    big.height = 6000;
    big.palette = {kRed, kGreen};
    big.pixels = QByteArray(6000 * 6000, '\x01');
    const QString bigPath = dir.filePath("big.bmp");
    QFile bigFile(bigPath);
    ASSERT_TRUE(bigFile.open(QIODevice::WriteOnly));
    bigFile.write(BmpFile(big));
    bigFile.close();
    // Frees the 36 MB before the decoder needs 144 MB for the picture.
    big.pixels.clear();
    const transfold::Result<QImage> read = transfold::ReadBmpFile(bigPath);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(read.value().size(), QSize(6000, 6000));
    // Rows are stored bottom-up, so the top right pixel is the very last byte of the file.
    EXPECT_EQ(read.value().pixel(5999, 0), kGreen);

    // a header promising 20000 x 10000 pixels (800 MB decoded), with no pixels behind it
    BmpSpec huge;
    huge.width = 20000;
    huge.height = 10000;
    huge.bitsPerPixel = 24;
    const QString hugePath = dir.filePath("huge.bmp");
    QFile hugeFile(hugePath);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    hugeFile.write(BmpFile(huge));
    hugeFile.close();
    // The size has to be judged before the file's length, or this file would be reported as
    // truncated instead. Its 800,000,000 bytes exceed the limit of 512 * 1048576 = 536,870,912.
    const transfold::Result<QImage> refused = transfold::ReadBmpFile(hugePath);
    EXPECT_EQ(refused.code(), StatusCode::TooLarge);
    EXPECT_EQ(refused.message(),
              hugePath + ": the picture is too large (20000 x 10000 pixels; at most 512 MB decoded)");
}

// Only a regular file is read: a FIFO (no writer, so opening it for reading would wait for ever), a
// device and a folder are refused at once, naming the file.
TEST(BmpReader, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Reading /dev/zero would never reach an end, so the kind of file must be known before any
    // read.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const transfold::Result<QImage> read = transfold::ReadBmpFile(path);
        EXPECT_EQ(read.code(), StatusCode::Unreadable);
        EXPECT_EQ(read.message(), path + ": not a regular file");
        EXPECT_TRUE(read.value().isNull());
    }
}
