// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor that every re-encoded animation is checked against, on pictures worked out by hand.
#include "loopsmith/encode/composites.h"

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Indices 0 to 3 are R, G, B and W below, so pixel lists and expected pictures can be read against
// each other.
const std::vector<Rgb> kTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr Argb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, T = kTransparent;

// A 2x2 screen with a first full image of `first`, then one image of `second` at `left`, `top`
// (1x1) drawn with `flags` and index 3 as its transparent colour, then a third full image of
// index 3 everywhere, transparent (so that it shows what the second's disposal left).
Bytes ThreeImages(const Bytes& first, std::uint8_t flags, std::uint8_t pixel)
{
    // Four pixels fill the 2x2 screen, so nothing of the canvas beneath the first image shows.
    ImageOptions full;
    full.pixels = first;
    ImageOptions dot;
    // The dot covers only the last of the four pixels in row order, which is why the expected
    // pictures differ in their last entry alone.
    dot.left = 1;
    dot.top = 1;
    dot.width = 1;
    dot.height = 1;
    dot.pixels = {pixel};
    ImageOptions clear;
    clear.pixels = {3, 3, 3, 3};
    // The flags byte holds the disposal in bits 2 to 4 and the transparency switch in bit 0. The
    // third image's 0x01 makes its index 3 draw nothing.
    return GifBuilder()
        .screen(2, 2, kTable)
        .control(0x00, 10, 0)
        .image(full)
        .control(flags, 10, 3)
        .image(dot)
        .control(0x01, 10, 3)
        .image(clear)
        .trailer()
        .bytes();
}

// Each case is the same three images with other flags. The second picture shows how the dot is
// drawn, the third what its disposal left behind.
TEST(CompositeFrames, DisposalAndTransparencyAsBrowsersApplyThem)
{
    struct Case {
        const char* name;
        std::uint8_t flags; // of the second image
        std::uint8_t pixel; // the second image's one pixel
        // The canvas while the second image shows, and while the third does.
        std::vector<Argb> second, third;
    };
    // The first image gives R, G, B, G and the dot, index 2, turns the last pixel into B. With
    // 0x0C, which is 3 << 2, the G from before the dot returns; with 0x08, which is 2 << 2, the
    // pixel becomes transparent; with 0x14, which is 5 << 2, the B stays.
    const std::vector<Case> cases = {
        {"KeepDrawsOver", 0x04, 2, {R, G, B, B}, {R, G, B, B}},
        {"TransparentIndexLeavesTheCanvas", 0x05, 3, {R, G, B, G}, {R, G, B, G}},
        {"BackgroundClearsTheBoxToTransparent", 0x08, 2, {R, G, B, B}, {R, G, B, T}},
        {"PreviousRestoresTheCanvasBefore", 0x0C, 2, {R, G, B, B}, {R, G, B, G}},
        {"DisposalFourIsReadAsPrevious", 0x10, 2, {R, G, B, B}, {R, G, B, G}},
        {"DisposalFiveKeeps", 0x14, 2, {R, G, B, B}, {R, G, B, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Composites> got = CompositeFrames(ThreeImages({0, 1, 2, 1}, c.flags, c.pixel));
        ASSERT_TRUE(got.ok()) << got.message;
        // equal neighbours are one frame
        std::vector<std::vector<Argb>> expected = {{R, G, B, G}};
        for (const auto& frame : {c.second, c.third}) {
            // A picture equal to the last one kept adds no frame: in the case with the transparent
            // dot all three are equal and one remains, while clearing to the background leaves
            // three.
            if (frame != expected.back()) {
                expected.push_back(frame);
            }
        }
        std::vector<std::vector<Argb>> frames;
        for (const Composite& frame : got.value.frames) {
            frames.push_back(frame.pixels);
        }
        // Comparing whole lists checks the number of frames along with their pixels.
        EXPECT_EQ(frames, expected);
    }
}

// The image has no control block, so no index is declared transparent; the last two pixels stay
// transparent only because nothing was drawn on them.
TEST(CompositeFrames, TheCanvasStartsTransparentAndIndicesBeyondTheTableDrawNothing)
{
    ImageOptions image;
    image.pixels = {0, 1, 2, 3}; // the table holds 2 entries: 2 and 3 are beyond it
    const Bytes gif = GifBuilder().screen(2, 2, {{255, 0, 0}, {0, 255, 0}}).image(image).trailer().bytes();
    const Result<Composites> got = CompositeFrames(gif);
    ASSERT_TRUE(got.ok()) << got.message;
    EXPECT_EQ(got.value.frames[0].pixels, (std::vector<Argb>{R, G, T, T}));
}

// Interlaced rows are stored in passes: every eighth from 0, every eighth from 4, every fourth
// from 2, then the odd ones. Five rows are the fewest that put a row in each pass.
TEST(CompositeFrames, InterlacedRowsLandInPlace)
{
    ImageOptions image;
    image.width = 1;
    image.height = 5;
    image.interlaced = true;
    // Row 4 comes second in the file, so its index 2 must end up as the B at the bottom.
    image.pixels = {0, 2, 1, 3, 3}; // stored in the order rows 0, 4, 2, 1, 3
    const Result<Composites> got =
        CompositeFrames(GifBuilder().screen(1, 5, kTable).image(image).trailer().bytes());
    ASSERT_TRUE(got.ok()) << got.message;
    EXPECT_EQ(got.value.frames[0].pixels, (std::vector<Argb>{R, W, G, W, B}));
}

// Delays are in hundredths of a second. The first two images are equal and may become one frame
// with the sum of their delays; the third differs and stays apart.
TEST(CompositeFrames, EqualNeighboursJoinWithTheDelaysBrowsersPlay)
{
    ImageOptions image;
    image.pixels = {0, 1, 2, 3};
    ImageOptions other;
    other.pixels = {3, 2, 1, 0};
    struct Case {
        const char* name;
        std::vector<std::uint16_t> delays; // of three images: equal, equal, other
        std::vector<int> expected;
    };
    // A delay of 0 counts as 10 when summed, so 0 and 5 make 15, and 1 and 1 make 20, while a lone
    // 1 is left as it is. 65000 + 600 is 65600, above the 65535 a GIF delay can hold, so those two
    // frames stay separate although their pictures are equal.
    const std::vector<Case> cases = {
        {"ShortDelaysCountAsTen", {0, 5, 7}, {15, 7}},
        {"AFrameOnItsOwnKeepsItsDelay", {1, 1, 1}, {20, 1}},
        {"NoSumBeyondSixteenBits", {65000, 600, 3}, {65000, 600, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes gif = GifBuilder()
                              .screen(2, 2, kTable)
                              .control(0, c.delays[0], 0)
                              .image(image)
                              .control(0, c.delays[1], 0)
                              .image(image)
                              .control(0, c.delays[2], 0)
                              .image(other)
                              .trailer()
                              .bytes();
        const Result<Composites> got = CompositeFrames(gif);
        ASSERT_TRUE(got.ok()) << got.message;
        std::vector<int> delays;
        for (const Composite& frame : got.value.frames) {
            delays.push_back(frame.delay);
        }
        EXPECT_EQ(delays, c.expected);
    }
}

// Input that cannot give every pixel of every image is refused as a whole, with no partial list of
// frames.
TEST(CompositeFrames, WhatCannotBeCompositedWholeFails)
{
    ImageOptions image;
    image.pixels = {0, 1, 2, 3};
    const Bytes good = GifBuilder().screen(2, 2, kTable).image(image).trailer().bytes();
    // A copy of the good image in which only the stored code bytes are replaced, so the missing
    // pixels are the one difference.
    ImageOptions cut = image;
    cut.afterCodeSize = Bytes{0x02, 0x44, 0x01, 0x00}; // clear, one pixel, end: 3 pixels short
    struct Case {
        const char* name;
        Bytes gif;
    };
    // The first entry has 13 bytes, the length of a GIF's signature and screen descriptor
    // together, so it is wrong in content and not in length. The cut file loses its trailer and
    // the end of its image data.
    const std::vector<Case> cases = {
        {"NotAGif", {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"CutInsideTheImage", Bytes(good.begin(), good.end() - 4)},
        {"TooFewPixels", GifBuilder().screen(2, 2, kTable).image(cut).trailer().bytes()},
        {"NoColorTable", GifBuilder().screen(2, 2, {}).image(image).trailer().bytes()},
        {"EmptyScreen", GifBuilder().screen(0, 0, kTable).image(image).trailer().bytes()},
        {"NoImage", GifBuilder().screen(2, 2, kTable).trailer().bytes()},
        // a second image whose codes giflib gives up on without an error it can name
        {"AnErrorGiflibCannotName",
         {0x47, 0x49, 0x46, 0x38, 0x39, 0x91, 0x02, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xff, 0x00,
          0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
          0x02, 0xfe, 0x02, 0xec, 0xfa, 0x00, 0x00, 0x00, 0xe8, 0xd5, 0x04, 0x2c, 0x00, 0x00, 0x00,
          0x00, 0x02, 0x00, 0x02, 0x43, 0x00, 0x04, 0x43, 0x71, 0x05, 0x00, 0x3b, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Composites> got = CompositeFrames(c.gif);
        EXPECT_FALSE(got.ok());
        // A failure has to come with a message, also where giflib gives no text of its own, and
        // must leave no frames for a caller to use by mistake.
        EXPECT_FALSE(got.message.empty());
        EXPECT_TRUE(got.value.frames.empty());
    }
}

} // namespace
} // namespace loopsmith::test
