// SPDX-License-Identifier: GPL-3.0-or-later
// The images of a GIF decoded before they are drawn, against giflib's own decoding of the same.
#include "loopsmith/encode/image_decoding.h"

#include <random>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "loopsmith/encode/gif_memory.h"
#include "loopsmith/encode/lzw_encoder.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Every image's indices as giflib decodes them, its rows in the order the data holds them.
std::vector<Bytes> GiflibImages(const Bytes& gif)
{
    // Locals are destroyed in reverse order, so the input declared first outlives the handle
    // opened on it.
    MemoryInput input{gif};
    int error = 0;
    const GifHandle file = OpenGifInMemory(input, error);
    std::vector<Bytes> images;
    // The failure recorded here doesn't end the test, as a function returning a value can't use a
    // fatal assertion. The empty list it returns is what stops the caller, at its check for three
    // images.
    if (!file || DGifSlurp(file.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read the fixture";
        return images;
    }
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        const int width = saved.ImageDesc.Width;
        const int height = saved.ImageDesc.Height;
        // DGifSlurp puts an interlaced image's rows in place; the data holds every eighth row
        // from 0, every eighth from 4, every fourth from 2, then every second from 1
        std::vector<int> rows;
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        // An image that isn't interlaced takes a single pass from row 0 in steps of 1. With
        // interlacing, 37 rows come as 5 (0, 8 to 32), 5 (4 to 36), 9 (2, 6 to 34) and 18 odd
        // ones, so each row is listed once.
        for (int pass = 0; pass < (saved.ImageDesc.Interlace ? 4 : 1); ++pass) {
            for (int y = saved.ImageDesc.Interlace ? starts[pass] : 0; y < height;
                 y += saved.ImageDesc.Interlace ? steps[pass] : 1) {
                rows.push_back(y);
            }
        }
        Bytes image;
        for (const int y : rows) {
            image.insert(image.end(), saved.RasterBits + static_cast<std::ptrdiff_t>(y) * width,
                         saved.RasterBits + static_cast<std::ptrdiff_t>(y + 1) * width);
        }
        images.push_back(image);
    }
    return images;
}

// Indices from 0 to `values` - 1, where `values` runs from 1 to 256 so that each fits a byte. The
// standard fixes the sequence of mt19937 for a seed, and the plain remainder keeps the pixels the
// same with every standard library, which a distribution would not.
Bytes Noise(std::size_t count, int values, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes pixels(count);
    for (auto& p : pixels) {
        p = static_cast<std::uint8_t>(random() % static_cast<unsigned>(values));
    }
    return pixels;
}

// An even ramp from black to white: 4 entries give 0, 85, 170 and 255. It needs at least 2
// entries, since it divides by `entries` - 1.
std::vector<Rgb> Grey(int entries)
{
    std::vector<Rgb> table;
    for (int i = 0; i < entries; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (entries - 1));
        table.push_back({v, v, v});
    }
    return table;
}

// A table that fills and is kept full, the codes going on without a clear code.
Bytes KeptFullTable(const Bytes& pixels, int codeSize)
{
    ResetPolicy keep;
    keep.clearAt = 0;
    const std::vector<std::uint8_t> codes = LzwEncoder().encode({pixels, pixels}, codeSize, keep);
    return SubBlocks(Bytes(codes.begin(), codes.end()));
}

TEST(ImageDecoding, EveryImageDecodesAsGiflibDecodesIt)
{
    struct Picture {
        const char* name;
        ImageOptions image;
    };
    std::vector<Picture> pictures;
    // `pixels` must hold `width` x `height` indices, each below 2 to the power `codeSize`, because
    // the colour table is sized from the code size.
    const auto add = [&](const char* name, std::uint16_t width, std::uint16_t height, Bytes pixels,
                         std::uint8_t codeSize, bool interlaced = false) {
        ImageOptions image;
        image.width = width;
        image.height = height;
        image.pixels = std::move(pixels);
        image.minCodeSize = codeSize;
        image.interlaced = interlaced;
        pictures.push_back({name, image});
    };
    // three of these are enough pixels to be decoded on two threads, where there are two
    add("NoiseOver256ColoursFillsTheTableOverAndOver", 300, 300, Noise(300 * 300, 256, 1), 8);
    // A run makes LZW use a code immediately after the encoder adds it, before the decoder has
    // finished that entry.
    add("LongRunsOfOneIndex", 300, 40, Bytes(300 * 40, 1), 2);
    // Two indices would fit one bit, but GIF's smallest code size is 2.
    add("TwoIndicesInRuns", 97, 33, Noise(97 * 33, 2, 2), 2);
    add("InterlacedRows", 16, 37, Noise(16 * 37, 4, 3), 2, true);
    add("ASinglePixel", 1, 1, Bytes{3}, 2);
    ImageOptions full;
    full.width = 200;
    full.height = 100;
    full.minCodeSize = 4;
    full.afterCodeSize = KeptFullTable(Noise(200 * 100, 16, 4), 4);
    pictures.push_back({"ATableKeptFullWithoutAClearCode", full});
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const int colours = 1 << picture.image.minCodeSize;
        const Bytes gif = GifBuilder()
                              .screen(picture.image.width, picture.image.height, Grey(colours))
                              .image(picture.image)
                              .image(picture.image)
                              .image(picture.image)
                              .trailer()
                              .bytes();
        const std::vector<Bytes> expected = GiflibImages(gif);
        // Without this stop, a fixture neither side could read would compare as two equal empty
        // lists.
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_EQ(DecodeImagesSideBySide(gif, std::size_t{1} << 28), expected);
    }
}

TEST(ImageDecoding, CodesThatAreNotWellFormedAreLeftToGiflib)
{
    struct Case {
        const char* name;
        Bytes afterCodeSize;
    };
    // In the second case, 0x44 0x01 reads as clear (4), index 0, end (5): one pixel where the
    // image needs four. In the third, the zero length closes the data at once.
    const Case cases[] = {
        // 3-bit codes from the lowest bit: clear (4), then 7, past the table's next code (6), end
        {"ACodePastTheTable", {0x02, 0x7C, 0x01, 0x00}},
        {"AnEndBeforeTheLastPixel", {0x02, 0x44, 0x01, 0x00}},
        {"NoCodesAtAll", {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageOptions bad;
        bad.afterCodeSize = c.afterCodeSize;
        ImageOptions good;
        good.pixels = {0, 1, 2, 3};
        const Bytes gif = GifBuilder().screen(2, 2, Grey(4)).image(bad).image(good).trailer().bytes();
        const std::vector<std::vector<GifPixelType>> decoded =
            DecodeImagesSideBySide(gif, std::size_t{1} << 28);
        // An image that can't be decoded keeps its place as an empty entry, so positions still
        // match the file's images and the good one after it is decoded.
        ASSERT_EQ(decoded.size(), 2u);
        EXPECT_TRUE(decoded[0].empty());
        EXPECT_EQ(decoded[1], (std::vector<GifPixelType>{0, 1, 2, 3}));
    }
}

TEST(ImageDecoding, NothingIsDecodedPastTheBytesAllowedOrInAFileGiflibCannotRead)
{
    ImageOptions image;
    image.width = 100;
    image.height = 100;
    const Bytes gif = GifBuilder().screen(100, 100, Grey(4)).image(image).image(image).trailer().bytes();
    // The allowance covers all images together, at one byte a pixel: 2 x 100 x 100 is exactly
    // 20000, which is still accepted. One byte less gives no images at all, rather than just the
    // first.
    EXPECT_EQ(DecodeImagesSideBySide(gif, 20000).size(), 2u);
    EXPECT_TRUE(DecodeImagesSideBySide(gif, 19999).empty());
    // A file cut short yields an empty list, unlike a single bad image, which only leaves its own
    // entry empty.
    const Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(gif.size() / 2));
    EXPECT_TRUE(DecodeImagesSideBySide(cut, std::size_t{1} << 28).empty());
}

} // namespace
} // namespace loopsmith::test
