// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_lzw.h"

#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "transfold/tests/core/slurped_gif.h"

using namespace transfold;

namespace {

// A one-image GIF of `width` x `height` around the image data, with a grey global table of
// 1 << codeSize entries.
QByteArray WrapInGif(const QByteArray& data, int width, int height, int codeSize)
{
    QByteArray gif("GIF89a");
    const auto word = [&gif](int v) {
        gif.append(static_cast<char>(v & 0xFF));
        gif.append(static_cast<char>(v >> 8));
    };
    word(width);
    word(height);
    gif.append(static_cast<char>(0xF0 | (codeSize - 1)));
    gif.append(2, '\0');
    for (int k = 0; k < (1 << codeSize); ++k) {
        gif.append(3, static_cast<char>(k));
    }
    gif.append('\x2C');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0');
    gif.append(data);
    gif.append('\x3B');
    return gif;
}

// The indices giflib decodes; empty when it refuses the file.
std::vector<std::uint8_t> GiflibIndices(const QByteArray& gif)
{
    const test::SlurpedGif read(gif);
    const GifFileType* file = read.file();
    if (file == nullptr || file->ImageCount != 1) {
        return {};
    }
    const SavedImage& image = file->SavedImages[0];
    return {image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height};
}

// The grey levels Qt's own GIF reader decodes, which are the indices here.
std::vector<std::uint8_t> QtIndices(const QByteArray& gif)
{
    QByteArray bytes = gif;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            out.push_back(static_cast<std::uint8_t>(qRed(image.pixel(x, y))));
        }
    }
    return out;
}

std::vector<std::uint8_t> Random(std::size_t n, int colors, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<std::uint8_t> out(n);
    for (std::uint8_t& v : out) {
        v = static_cast<std::uint8_t>(random.bounded(colors));
    }
    return out;
}

} // namespace

// Images that take the coder through every width of code, a full table held or reset at once, a
// reset that waits for a short string, and long runs; both giflib and Qt decode each exactly.
TEST(GifLzw, GiflibAndQtDecodeEveryResetAndEveryWidth)
{
    std::vector<std::uint8_t> runs;
    for (int k = 0; k < 40000; ++k) {
        runs.push_back(static_cast<std::uint8_t>((k / 997) % 3));
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels;
        int width;
        int codeSize;
    };
    const std::vector<Case> cases = {
        {"one pixel", {1}, 1, 2},
        {"random, 4 colours", Random(60000, 4, 1), 300, 2},
        {"random, 256 colours", Random(30000, 256, 2), 200, 8},
        {"random, 16 colours, odd width", Random(9999, 16, 3), 99, 4},
        {"long runs", runs, 400, 2},
    };
    const LzwReset resets[] = {{0}, {300}, {LzwReset::kNever}};
    for (const Case& c : cases) {
        for (const LzwReset reset : resets) {
            for (const bool waits : {false, true}) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(reset.codes);
                SCOPED_TRACE(waits);
                const QByteArray data =
                    EncodeGifLzw(c.pixels, c.pixels, c.codeSize, {reset, LzwStart::First, waits});
                ASSERT_FALSE(data.isEmpty());
                const int height = static_cast<int>(c.pixels.size()) / c.width;
                const QByteArray gif = WrapInGif(data, c.width, height, c.codeSize);
                EXPECT_EQ(GiflibIndices(gif), c.pixels);
                EXPECT_EQ(QtIndices(gif), c.pixels);
            }
        }
    }
}

// Where a pixel may be either of two indices the decoded index is one of them, and pixels with a
// single index keep it, at every way of starting strings.
TEST(GifLzw, EachPixelDecodesToOneOfItsChoices)
{
    std::vector<std::uint8_t> first = Random(20000, 7, 4), second = first;
    QRandomGenerator random(5);
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (random.bounded(3) == 0) {
            first[k] = 7; // free: transparent or
            second[k] = static_cast<std::uint8_t>(random.bounded(7));
        }
    }
    for (const LzwStart start : {LzwStart::First, LzwStart::LikeTheLast, LzwStart::Longest}) {
        SCOPED_TRACE(static_cast<int>(start));
        const QByteArray data = EncodeGifLzw(first, second, 3, {{0}, start, false});
        const std::vector<std::uint8_t> decoded = GiflibIndices(WrapInGif(data, 200, 100, 3));
        ASSERT_EQ(decoded.size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            ASSERT_TRUE(decoded[k] == first[k] || decoded[k] == second[k]) << k;
        }
    }
}

TEST(GifLzw, RefusesWhatAGifCannotHold)
{
    const std::vector<std::uint8_t> four = {0, 1, 2, 3}, five = {0, 1, 2, 4}, shorter = {0, 1, 2};
    EXPECT_TRUE(EncodeGifLzw({}, {}, 2, {}).isEmpty());
    EXPECT_TRUE(EncodeGifLzw(four, shorter, 2, {}).isEmpty());
    EXPECT_TRUE(EncodeGifLzw(five, five, 2, {}).isEmpty()); // index 4 needs a code size of 3
    EXPECT_TRUE(EncodeGifLzw(four, five, 2, {}).isEmpty());
    EXPECT_TRUE(EncodeGifLzw(four, four, 1, {}).isEmpty());
    EXPECT_TRUE(EncodeGifLzw(four, four, 9, {}).isEmpty());
    EXPECT_FALSE(EncodeGifLzw(five, five, 3, {}).isEmpty());
}
