// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a GIF as a browser composites them: transparency, the disposal methods, the
// canvas, and data that cannot be decoded.
#include "loopsmith/app/gif_animation.h"

#include <QColor>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Row's index argument picks from this table: 0 is red, 1 green, 2 blue and 3 black. The disposal
// test also declares index 3 transparent in its last frame, so no black is expected there.
const std::vector<Rgb> kRedGreenBlue = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
constexpr QRgb kNone = 0; // a transparent pixel of the canvas
// qRgb sets alpha to 255, so opaque black is 0xFF000000 and stays distinct from kNone, whose four
// channels are all 0.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// An image of `width` x 1 at `left`, every pixel `index`.
ImageOptions Row(std::uint16_t left, std::uint16_t width, std::uint8_t index)
{
    ImageOptions image;
    image.left = left;
    image.width = width;
    image.height = 1;
    // Count first, then value: Row(0, 3, 1) holds three pixels of index 1.
    image.pixels = Bytes(width, index);
    return image;
}

// Reads only the top row, which is enough because the canvases compared here are one pixel high.
// The whole QRgb is compared, so a transparent pixel equals kNone only if its colour bits are zero
// as well.
std::vector<QRgb> Pixels(const QImage& image)
{
    std::vector<QRgb> pixels;
    for (int x = 0; x < image.width(); ++x) {
        pixels.push_back(image.pixel(x, 0));
    }
    return pixels;
}

// 46000 x 46000 pixels declared, with a few bytes of data that are never decoded.
ImageOptions HugeImage()
{
    ImageOptions image;
    // 46000 x 46000 is 2,116,000,000, just under 2^31, so the pixel count still fits a signed
    // 32-bit int and only a real size limit turns the image away.
    image.width = 46000;
    image.height = 46000;
    image.afterCodeSize = Bytes{0x02, 0x4C, 0x01, 0x00};
    return image;
}

// A maxFrames of 0 sets no limit the tests can notice: the disposal test gets all three frames
// with it, while the limit test passes 1 and gets one frame of two.
DecodedAnimation Decode(const Bytes& bytes, std::size_t maxFrames = 0)
{
    return DecodeAnimation(bytes, maxFrames);
}

TEST(GifAnimation, EachDisposalLeavesTheCanvasAsABrowserDoes)
{
    // frame 1 paints all three pixels; frame 2 paints the middle one with the disposal under
    // test; frame 3 paints nothing (its only pixel is transparent), so it shows what is left
    struct Case {
        const char* name;
        std::uint8_t disposal;
        std::vector<QRgb> third;
    };
    const Case cases[] = {
        {"none: the frame stays", 1, {kRed, kGreen, kRed}},
        {"background: its area shows the page", 2, {kRed, kNone, kRed}},
        {"previous: the canvas before it returns", 3, {kRed, kRed, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder gif;
        // The first argument of control is the GIF's packed byte: bit 0 turns transparency on and
        // the disposal method starts at bit 2. 0x04 is therefore disposal 1 without transparency,
        // which leaves the red row in place for frame 2.
        gif.screen(3, 1, kRedGreenBlue).control(0x04, 10, 0).image(Row(0, 3, 0));
        // Disposal 2 becomes 0x08 and 3 becomes 0x0C. Bit 0 stays clear, so the transparent index
        // 0 given here has no effect.
        gif.control(static_cast<std::uint8_t>(c.disposal << 2), 20, 0).image(Row(1, 1, 1));
        gif.control(0x01, 30, 3).image(Row(2, 1, 3)).trailer();
        const DecodedAnimation decoded = Decode(gif.bytes());
        ASSERT_TRUE(decoded.ok()) << decoded.message.toStdString();
        // The frames are indexed below, so a wrong count has to end the test here.
        ASSERT_EQ(decoded.frames.size(), 3u);
        EXPECT_EQ(Pixels(decoded.frames[0].image), (std::vector<QRgb>{kRed, kRed, kRed}));
        // A frame's image is taken before its own disposal, so the middle pixel is green in all
        // three cases; the disposal shows only in frame 3.
        EXPECT_EQ(Pixels(decoded.frames[1].image), (std::vector<QRgb>{kRed, kGreen, kRed}));
        EXPECT_EQ(Pixels(decoded.frames[2].image), c.third);
        EXPECT_EQ(decoded.frames[1].disposal, c.disposal);
        EXPECT_EQ(decoded.frames[1].delayHundredths, 20);
        EXPECT_TRUE(decoded.frames[2].transparent);
        EXPECT_FALSE(decoded.frames[1].transparent);
    }
}

TEST(GifAnimation, TransparentPixelsShowTheCanvasAndTheCanvasCutsWhatLiesOutside)
{
    GifBuilder gif;
    gif.screen(3, 1, kRedGreenBlue).control(0x01, 0, 1);
    ImageOptions image = Row(1, 4, 2); // reaches one pixel beyond the screen
    // The image covers columns 1 to 4 of a canvas that has columns 0 to 2. Index 1 is transparent
    // at column 1, the first 2 paints column 2 blue, and the rest is cut off.
    image.pixels = {1, 2, 2, 2};
    gif.image(image).trailer();
    const DecodedAnimation decoded = Decode(gif.bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.message.toStdString();
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.frames[0].image.size(), QSize(3, 1));
    EXPECT_EQ(Pixels(decoded.frames[0].image), (std::vector<QRgb>{kNone, kNone, kBlue}));
}

TEST(GifAnimation, AnIndexBeyondItsTablePaintsBlackAndALimitStopsEarly)
{
    GifBuilder gif;
    gif.screen(2, 1, {{255, 0, 0}, {0, 255, 0}});
    ImageOptions image = Row(0, 2, 0);
    // GIF image data uses at least two bits per pixel, so an index of 3 can be stored even with a
    // table of two colours.
    image.pixels = {0, 3}; // a two-colour table has no index 3
    gif.image(image).image(Row(0, 2, 1)).trailer();
    const DecodedAnimation decoded = Decode(gif.bytes(), 1);
    // An index outside the table is no fault: decoding succeeds and the pixel becomes opaque
    // black, not transparent.
    ASSERT_TRUE(decoded.ok()) << decoded.message.toStdString();
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(Pixels(decoded.frames[0].image), (std::vector<QRgb>{kRed, qRgb(0, 0, 0)}));
}

TEST(GifAnimation, DataThatCannotBeDecodedGivesItsFaultAndNoFrames)
{
    // A GIF ends with a one-byte trailer after the image data's empty closing block, so dropping
    // four bytes below cuts into the data itself.
    const Bytes good = PlainGif(kRedGreenBlue, std::nullopt, Bytes(64, 1), 8, 8);
    struct Case {
        const char* name;
        Bytes bytes;
        AnimationFault fault;
    };
    const Case cases[] = {
        {"not a GIF", {'h', 'e', 'l', 'l', 'o'}, AnimationFault::NotGif},
        {"nothing at all", {}, AnimationFault::NotGif},
        {"cut inside the image", Bytes(good.begin(), good.end() - 4), AnimationFault::Damaged},
        {"a screen too large to hold",
         GifBuilder().screen(60000, 60000, kRedGreenBlue).image(Row(0, 1, 0)).trailer().bytes(),
         AnimationFault::TooLarge},
        {"an image beyond 4096 × 4096 on a small screen: its size is checked before decoding",
         GifBuilder().screen(1, 1, kRedGreenBlue).image(HugeImage()).trailer().bytes(),
         AnimationFault::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedAnimation decoded = Decode(c.bytes);
        EXPECT_EQ(decoded.fault, c.fault);
        EXPECT_TRUE(decoded.frames.empty());
        // Only the start is compared, so a message may add details after the fault's description.
        EXPECT_TRUE(decoded.message.startsWith(describe(c.fault))) << decoded.message.toStdString();
    }
}

TEST(GifAnimation, BrowsersPlayDelaysOfZeroAndOneAsTenHundredths)
{
    // The pairs 1 and 2 mark the edge: 1 plays for 100 ms, yet 2 is kept and plays for 20 ms. From
    // there on the result is ten times the delay, up to 32767 giving 327670.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 100}, {2, 20}, {10, 100}, {50, 500}, {32767, 327670}};
    for (const auto& [hundredths, ms] : cases) {
        SCOPED_TRACE(hundredths);
        EXPECT_EQ(PlayedDelayMs(hundredths), ms);
    }
}

} // namespace
} // namespace loopsmith::test
