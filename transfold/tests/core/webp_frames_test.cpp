// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/webp_frames.h"

#include <QImage>

#include <gtest/gtest.h>
#include <webp/demux.h>

#include "transfold/core/animation_export.h"
#include "transfold/core/picture.h"
#include "transfold/tests/core/animation_decoding.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using test::Filled;

namespace {

AnimationOptions Options(std::optional<int> delay, bool bounce, bool smallest)
{
    AnimationOptions options;
    options.delay = delay;
    options.bounce = bounce;
    options.smallest = smallest;
    return options;
}

// Every played frame decodes to the picture the timeline names, shown as long as it says.
void ExpectPlaysTheTimeline(const QByteArray& bytes, const std::vector<Picture>& pictures,
                            const AnimationOptions& options)
{
    const test::DecodedAnimation decoded = test::DecodeWebP(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.loopCount, 0);
    const std::vector<AnimationFrame> timeline =
        AnimationTimeline(static_cast<int>(pictures.size()), options);
    ASSERT_EQ(decoded.frames.size(), timeline.size());
    for (std::size_t k = 0; k < timeline.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(decoded.frames[k], pictures[static_cast<std::size_t>(timeline[k].picture)].image());
        EXPECT_EQ(decoded.delays[k], timeline[k].delay);
    }
}

// The blend flag of every frame as libwebp's demuxer reads it.
std::vector<bool> BlendedFrames(const QByteArray& bytes)
{
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()),
                        static_cast<size_t>(bytes.size())};
    WebPDemuxer* demux = WebPDemux(&data);
    std::vector<bool> out;
    WebPIterator it;
    if (demux != nullptr && WebPDemuxGetFrame(demux, 1, &it)) {
        do {
            out.push_back(it.blend_method == WEBP_MUX_BLEND);
        } while (WebPDemuxNextFrame(&it));
        WebPDemuxReleaseIterator(&it);
    }
    WebPDemuxDelete(demux);
    return out;
}

} // namespace

// The drawn transitions, captions and pictures alike, there and back: every frame decodes to its
// bitmap at either effort, whether a frame was stored whole or blended over the one before.
TEST(WebPFrames, EffectsDecodeFrameForFrameToTheirBitmapsAtBothEfforts)
{
    struct Case {
        const char* name;
        int ptn;
        int maxstep;
        int width;
        bool smallest;
    };
    const Case cases[] = {
        {"Slide", 0, 8, 120, false},  {"Mozik", 1, 5, 420, false},  {"Circle1", 4, 5, 420, false},
        {"Stripe1", 6, 4, 200, true}, {"Slide2", 8, 8, 420, false}, {"Wipe", 9, 8, 160, true},
        {"Fade1", 2, 6, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.width);
        const std::vector<Picture> pictures = test::DrawnAtWidth(c.ptn, c.maxstep, c.width);
        ASSERT_EQ(pictures.front().width(), c.width);
        const AnimationOptions options = Options({}, true, c.smallest);
        const Result<QByteArray> webp = EncodeAnimation(pictures, AnimationFormat::WebP, options);
        ASSERT_TRUE(webp.ok()) << webp.message().toStdString();
        ExpectPlaysTheTimeline(webp.value(), pictures, options);
    }
}

// Hand-made steps where storing the unchanged pixels as transparent matters: two far corners change
// (a large box of which almost nothing changed), pixels turn black (the colour of a transparent
// pixel's bits), a picture repeats with no time of its own, and one turns wholly new.
TEST(WebPFrames, BlendedFramesKeepWhatTheCanvasShowsAndChangeOnlyWhatDiffers)
{
    QImage base = Filled(64, 40, qRgb(200, 120, 40));
    for (int x = 0; x < 64; ++x) {
        base.setPixel(x, x % 40, qRgb(x * 4, 255 - x * 3, 90)); // a diagonal, so that rows differ
    }
    QImage corners = base;
    corners.setPixel(1, 1, qRgb(0, 0, 0));
    corners.setPixel(62, 38, qRgb(0, 0, 1));
    QImage blacker = corners;
    for (int x = 10; x < 50; x += 3) {
        blacker.setPixel(x, 20, qRgb(0, 0, 0));
    }
    const std::vector<Picture> pictures = {Picture(base), Picture(corners), Picture(blacker),
                                           Picture(blacker), Picture(Filled(64, 40, qRgb(0, 0, 0)))};
    const AnimationOptions options = Options(0, false, false);
    const Result<QByteArray> webp = EncodeAnimation(pictures, AnimationFormat::WebP, options);
    ASSERT_TRUE(webp.ok()) << webp.message().toStdString();
    ExpectPlaysTheTimeline(webp.value(), pictures, options);
    const std::vector<bool> blended = BlendedFrames(webp.value());
    ASSERT_EQ(blended.size(), pictures.size());
    EXPECT_FALSE(blended[0]);
    EXPECT_TRUE(blended[1]); // 2 of the 62 x 38 changed pixels are stored, the rest transparent
}

TEST(WebPFrames, ChangedRectStartsOnEvenCoordinatesAndIsACornerWhenNothingChanged)
{
    const QImage before = Filled(9, 7, qRgb(1, 2, 3));
    QImage after = before;
    after.setPixel(5, 3, qRgb(9, 9, 9));
    after.setPixel(7, 4, qRgb(9, 9, 9));
    EXPECT_EQ(ChangedRect(before, after), QRect(QPoint(4, 2), QPoint(7, 4)));
    EXPECT_EQ(ChangedRect(after, before), QRect(QPoint(4, 2), QPoint(7, 4)));
    EXPECT_EQ(ChangedRect(before, before), QRect(0, 0, 1, 1));
}

// A lossy frame is blended too where that is smaller: the pixels that did not change keep exactly
// what the canvas showed, and only what changed is drawn, near its colours.
TEST(WebPFrames, LossyFramesKeepTheCanvasWhereNothingChanged)
{
    QImage before(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            before.setPixel(x, y, qRgb(40 + 2 * x, 60 + y, 200 - x - y));
        }
    }
    QImage after = before;
    const QRect changed[] = {QRect(8, 8, 8, 8), QRect(40, 44, 6, 6)};
    for (const QRect& box : changed) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                after.setPixel(x, y, qRgb(250, 0, 0));
            }
        }
    }
    const std::optional<WebPFrame> lossy =
        EncodeWebPFrame(before, after, ChangedRect(before, after), {80, false});
    ASSERT_TRUE(lossy);
    EXPECT_TRUE(lossy->blend);

    AnimationOptions options;
    options.quality = 80;
    const std::vector<Picture> pictures = {Picture(before), Picture(after)};
    const Result<QByteArray> webp = EncodeAnimation(pictures, AnimationFormat::WebP, options);
    ASSERT_TRUE(webp.ok()) << webp.message().toStdString();
    const test::DecodedAnimation decoded = test::DecodeWebP(webp.value());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), 2u);
    const QImage& first = decoded.frames[0];
    const QImage& second = decoded.frames[1];
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!changed[0].contains(x, y) && !changed[1].contains(x, y)) {
                ASSERT_EQ(second.pixel(x, y), first.pixel(x, y)) << x << "," << y;
            }
        }
    }
    for (const QRect& box : changed) {
        EXPECT_GT(test::Psnr(after.copy(box), second.copy(box)), 20.0); // red loses to 4:2:0 at its edges
    }
}
