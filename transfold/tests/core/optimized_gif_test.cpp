// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/optimized_gif.h"

#include <QImage>
#include <QRandomGenerator>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "transfold/core/animation_export.h"
#include "transfold/core/gif_frames.h"
#include "transfold/core/picture.h"
#include "transfold/tests/core/animation_decoding.h"
#include "transfold/tests/core/slurped_gif.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using test::Filled;

namespace {

AnimationOptions Options(bool bounce, bool smallest)
{
    AnimationOptions options;
    options.bounce = bounce;
    options.smallest = smallest;
    return options;
}

// The plain GIF of the same pictures: every played frame its picture's whole image and table.
QByteArray PlainGif(const std::vector<Picture>& pictures, const AnimationOptions& options)
{
    std::vector<GifIndexedFrame> played;
    std::vector<int> delays;
    for (const AnimationFrame& entry : AnimationTimeline(static_cast<int>(pictures.size()), options)) {
        played.push_back(*IndexForGif(pictures[static_cast<std::size_t>(entry.picture)].image()));
        delays.push_back(entry.delay);
    }
    return EncodeGifAnimation(played, delays);
}

// Ours shows what the plain GIF shows at every moment, looping for ever, with no two neighbouring
// frames alike (those are one frame).
void ExpectSameFrames(const QByteArray& ours, const QByteArray& plain)
{
    const test::DecodedAnimation a = test::DecodeGif(ours), b = test::DecodeGif(plain);
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    EXPECT_EQ(a.loopCount, 0);
    const std::vector<test::ShownPicture> shown = test::Shown(a);
    EXPECT_EQ(shown, test::Shown(b));
    EXPECT_EQ(a.frames.size(), shown.size());
}

// How each image is stored: its box, its local table's size (0 for none), its disposal.
struct Stored {
    QRect box;
    int localColors = 0;
    int disposal = 0;
    bool transparent = false;
};

std::vector<Stored> StoredImages(const QByteArray& gif)
{
    const test::SlurpedGif read(gif);
    GifFileType* file = read.file();
    std::vector<Stored> out;
    if (file == nullptr) {
        return out;
    }
    for (int k = 0; k < file->ImageCount; ++k) {
        const GifImageDesc& d = file->SavedImages[k].ImageDesc;
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(file, k, &control);
        out.push_back({QRect(d.Left, d.Top, d.Width, d.Height), d.ColorMap ? d.ColorMap->ColorCount : 0,
                       control.DisposalMode, control.TransparentColor != NO_TRANSPARENT_COLOR});
    }
    return out;
}

} // namespace

// The drawn transitions, captions of a few colours and blends of hundreds alike, there and back:
// every frame shows the pixels of the plain GIF, in the same time, at either effort.
TEST(OptimizedGif, EffectsShowThePlainGifsPixelsFrameForFrame)
{
    struct Case {
        const char* name;
        int ptn;
        int maxstep;
        int width;
        bool smallest;
    };
    const Case cases[] = {
        {"Slide", 0, 8, 120, false},  {"Mozik", 1, 5, 420, false},  {"Fade1", 2, 6, 300, false},
        {"Circle1", 4, 5, 420, true}, {"Slide2", 8, 8, 200, false}, {"Wipe", 9, 8, 160, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Picture> pictures = test::DrawnAtWidth(c.ptn, c.maxstep, c.width);
        const AnimationOptions options = Options(true, c.smallest);
        const Result<QByteArray> gif = EncodeAnimation(pictures, AnimationFormat::Gif, options);
        ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
        ExpectSameFrames(gif.value(), PlainGif(pictures, options));
    }
}

// Hand-made steps that show how each image is stored: a small change (its box only), a picture
// shown again (no image of its own: the one before is shown for both times), a colour the first
// picture lacks (a local table of just the colours used), and the turn of a bounce (the last
// picture put back to the one before, so that the way back starts with nothing to draw).
TEST(OptimizedGif, StoresOnlyTheChangedBoxWithTheColoursItUses)
{
    QImage base = Filled(64, 40, qRgb(30, 60, 90));
    for (int x = 0; x < 64; ++x) {
        base.setPixel(x, (x * 7) % 40, qRgb(250, 250, 250));
    }
    QImage small = base;
    for (int y = 10; y < 14; ++y) {
        for (int x = 20; x < 30; x += 2) {
            small.setPixel(x, y, qRgb(250, 250, 250));
        }
    }
    QImage fresh = small;
    fresh.setPixel(5, 33, qRgb(255, 0, 0));
    fresh.setPixel(9, 36, qRgb(0, 255, 0));
    const std::vector<Picture> pictures = {Picture(base), Picture(small), Picture(small), Picture(fresh)};
    const AnimationOptions options = Options(true, false);
    const Result<QByteArray> gif = EncodeAnimation(pictures, AnimationFormat::Gif, options);
    ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
    ExpectSameFrames(gif.value(), PlainGif(pictures, options));

    const std::vector<Stored> stored = StoredImages(gif.value());
    ASSERT_EQ(stored.size(), 4u); // 0 (1 2) 3 (2 1)
    EXPECT_EQ(stored[0].box, QRect(0, 0, 64, 40));
    EXPECT_EQ(stored[0].localColors, 0);
    EXPECT_EQ(stored[1].box, QRect(QPoint(20, 10), QPoint(28, 13)));
    EXPECT_EQ(stored[1].localColors, 0); // its colours are the first picture's
    EXPECT_EQ(stored[2].box, QRect(QPoint(5, 33), QPoint(9, 36)));
    EXPECT_GT(stored[2].localColors, 0);
    EXPECT_LE(stored[2].localColors, 4); // red, green, a colour of the box and transparency
    EXPECT_EQ(stored[2].disposal, DISPOSE_PREVIOUS);
    EXPECT_EQ(stored[3].box.size(), QSize(1, 1));
    for (const std::size_t k : {0u, 1u, 3u}) {
        EXPECT_NE(stored[k].disposal, DISPOSE_PREVIOUS) << k;
    }
}

// Where no table entry is left for transparency (a first picture of exactly 256 colours, a step
// whose changed pixels need all 256) every image is still exact, and a later small step with a
// new colour (257 in all, so chosen anew) still gets its own table.
TEST(OptimizedGif, FullTablesStayExactWithoutATransparentEntry)
{
    QImage first(16, 17, QImage::Format_RGB32);
    QImage turned(16, 17, QImage::Format_RGB32);
    for (int k = 0; k < 256; ++k) {
        first.setPixel(k % 16, k / 16, qRgb(k, 255 - k, (k * 37) % 256));
        const int j = (k * 97 + 13) % 256; // every colour moved, none lost
        turned.setPixel(k % 16, k / 16, qRgb(j, 255 - j, (j * 37) % 256));
    }
    for (int x = 0; x < 16; ++x) {
        first.setPixel(x, 16, first.pixel(x, 0));
        turned.setPixel(x, 16, first.pixel(x, 0)); // an unchanged row below the changed ones
    }
    QImage later = turned;
    later.setPixel(3, 16, qRgb(1, 2, 3));
    later.setPixel(4, 16, qRgb(1, 2, 3));
    const std::vector<Picture> pictures = {Picture(first), Picture(turned), Picture(later)};
    for (const bool smallest : {false, true}) {
        SCOPED_TRACE(smallest);
        const Result<QByteArray> gif =
            EncodeAnimation(pictures, AnimationFormat::Gif, Options(false, smallest));
        ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
        ExpectSameFrames(gif.value(), PlainGif(pictures, Options(false, smallest)));
        const test::DecodedAnimation decoded = test::DecodeGif(gif.value());
        ASSERT_EQ(decoded.frames.size(), pictures.size());
        EXPECT_EQ(decoded.frames[0], first); // 256 colours, each kept
        EXPECT_EQ(decoded.frames[1], turned);
        const std::vector<Stored> stored = StoredImages(gif.value());
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_FALSE(stored[1].transparent);
        EXPECT_GT(stored[2].localColors, 0);
    }
}

// Photo-like steps that each need 256 chosen colours of their own: every frame still shows the
// plain GIF's pixels.
TEST(OptimizedGif, QuantizedFramesWithTablesOfTheirOwnShowThePlainGifsPixels)
{
    std::vector<Picture> pictures;
    QRandomGenerator random(7);
    QImage image(90, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 90; ++x) {
            image.setPixel(x, y,
                           qRgb(x * 2 + random.bounded(20), y * 3 + random.bounded(20), random.bounded(256)));
        }
    }
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 60; ++y) {
            for (int x = 20 * k; x < 20 * k + 20; ++x) {
                image.setPixel(x, y, qRgb(255 - random.bounded(60), random.bounded(256), x));
            }
        }
        pictures.emplace_back(image);
    }
    const AnimationOptions options = Options(true, false);
    const Result<QByteArray> gif = EncodeAnimation(pictures, AnimationFormat::Gif, options);
    ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
    ExpectSameFrames(gif.value(), PlainGif(pictures, options));
}

TEST(OptimizedGif, TakesExactlyItsPicturesOfOneSize)
{
    const GifIndexedFrame one = *IndexForGif(Filled(8, 8, qRgb(1, 2, 3)));
    const GifIndexedFrame other = *IndexForGif(Filled(9, 8, qRgb(1, 2, 3)));
    const std::vector<AnimationFrame> timeline = AnimationTimeline(2, {});

    OptimizedGif early(timeline, 2, false, 2);
    ASSERT_TRUE(early.add(one));
    EXPECT_TRUE(early.finish().isEmpty());

    OptimizedGif sizes(timeline, 2, false, 2);
    ASSERT_TRUE(sizes.add(one));
    EXPECT_FALSE(sizes.add(other));
    EXPECT_TRUE(sizes.finish().isEmpty());

    OptimizedGif extra(timeline, 2, false, 2);
    ASSERT_TRUE(extra.add(one) && extra.add(one));
    EXPECT_FALSE(extra.add(one));
    EXPECT_TRUE(extra.finish().isEmpty());
}
