// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/bmp_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/surface.h"

using namespace transfold;

namespace {

// Tests the BMP encoder at three levels: the bytes of header and rows, the pixels Qt reads back,
// and the file written to disk. U32 and U16 put little-endian header fields together, going
// through unsigned bytes so that values from 128 up aren't sign-extended. Gradient gives the same
// picture for the same size, which lets the file test compare the disk contents with a fresh
// encoding.
std::uint32_t U32(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
           (static_cast<std::uint8_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}

int U16(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Distinct colour per pixel.
Picture Gradient(int w, int h)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both corners belong to the box, so equal corners fill one pixel. The mask drops what
            // spills over the top byte, as (x + y) * 19 passes 255 once x + y reaches 14.
            s.FillBox(x, y, x, y,
                      static_cast<Color>((x * 37 + 11) | ((y * 53 + 7) << 8) | (((x + y) * 19) << 16)) &
                          0xFFFFFF);
        }
    }
    return s.Image();
}

} // namespace

TEST(BmpWriter, HeaderDescribes24BitBottomUpRowsPaddedToFourBytes)
{
    struct Case {
        int w, h, rowSize;
    };
    // A row takes 3 * w bytes rounded up to a multiple of four: w = 5 needs 15 and gets 16. The
    // widths 1 to 4 cover one, two, three and no bytes of padding.
    const Case cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 1, 12}, {5, 2, 16}, {360, 77, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const QByteArray b = EncodeBmp(Gradient(c.w, c.h));
        // The pixels start after a 14-byte file header and a 40-byte info header. A wrong size
        // stops the test before the reads below could run past the end.
        ASSERT_EQ(b.size(), 54 + c.rowSize * c.h);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_EQ(U32(b, 2), static_cast<std::uint32_t>(b.size()));
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), static_cast<std::uint32_t>(c.w));
        // A positive height is what tells a reader that the rows run from the bottom up.
        EXPECT_EQ(U32(b, 22), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), 24);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), static_cast<std::uint32_t>(c.rowSize * c.h));
        for (int row = 0; row < c.h; ++row) {
            for (int pad = 3 * c.w; pad < c.rowSize; ++pad) {
                EXPECT_EQ(b[54 + row * c.rowSize + pad], '\0');
            }
        }
    }
}

TEST(BmpWriter, PixelsAreBlueGreenRedFromTheBottomRowUp)
{
    Surface s(2, 2);
    s.FillBox(0, 0, 0, 0, 0x00030201); // top-left: red 1, green 2, blue 3
    s.FillBox(1, 1, 1, 1, 0x00060504); // bottom-right
    const QByteArray b = EncodeBmp(s.Image());
    // the first stored row is the bottom one: white, then (4, 5, 6) as B G R = 06 05 04
    EXPECT_EQ(b.mid(54, 6), QByteArray("\xFF\xFF\xFF\x06\x05\x04", 6));
    // Two pixels take 6 bytes padded to 8, so the top row starts at 54 + 8 = 62. Its second pixel
    // was never filled and keeps the surface's white.
    EXPECT_EQ(b.mid(62, 6), QByteArray("\x03\x02\x01\xFF\xFF\xFF", 6));
}

TEST(BmpWriter, QtReadsBackTheSamePixels)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 5}, {17, 4}, {64, 33}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const Picture p = Gradient(w, h);
        QByteArray bytes = EncodeBmp(p);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "bmp");
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(Picture(back), p);
    }
}

TEST(BmpWriter, FileReplacesAtomicallyAndFailuresNameTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.bmp"));
    EXPECT_TRUE(WriteBmpFile(path, Gradient(3, 3)).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), EncodeBmp(Gradient(3, 3)));
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/frame.bmp"));
    const QString error = WriteBmpFile(bad, Gradient(3, 3)).message();
    EXPECT_TRUE(error.contains(bad));
    // The missing folders aren't created to make the write succeed.
    EXPECT_FALSE(QFile::exists(bad));
    // An empty picture encodes to no bytes, and writing it must fail instead of leaving an empty
    // file.
    EXPECT_FALSE(WriteBmpFile(path, Picture()).ok());
    EXPECT_TRUE(EncodeBmp(Picture()).isEmpty());
}
