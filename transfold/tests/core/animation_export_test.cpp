// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_export.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include "transfold/core/animation_stream.h"
#include "transfold/core/gif_frames.h"
#include "transfold/core/studio.h"
#include "transfold/tests/core/animation_decoding.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;

namespace {

// A smooth picture with grain, as a photo is: thousands of colours.
Picture PhotoLike(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Seeded, so the same arguments give the same pixels: tests call this twice with one seed to
    // get equal neighbours, and with different seeds to get pictures that differ everywhere.
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // bounded(9) gives 0 to 8, so the grain runs from -4 to 4, and it is drawn anew for
            // each channel.
            const auto grain = [&] { return static_cast<int>(random.bounded(9)) - 4; };
            // The bounds matter once the seed is large: near the far corner of a 90 x 60 picture,
            // seed 11 can bring blue to 90 + 59 + 110 + 4 = 263, which qRgb would wrap round to 7.
            image.setPixel(x, y,
                           qRgb(qBound(0, 40 + x * 180 / w + grain(), 255),
                                qBound(0, 60 + y * 150 / h + grain(), 255),
                                qBound(0, 90 + (x + y) * 60 / (w + h) + seed * 10 + grain(), 255)));
        }
    }
    return Picture(image);
}

// Caption-like frames: a few flat colours, the second half turning from left to right.
std::vector<Picture> FlatFrames(int n)
{
    std::vector<Picture> frames;
    for (int k = 0; k < n; ++k) {
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // For n = 4 the edge stands at 0, 13, 26 and 40, so the first frame is all yellow
                // and the last all blue. The max keeps a single frame from dividing by zero.
                image.setPixel(x, y, x < k * 40 / std::max(1, n - 1) ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
            }
        }
        frames.emplace_back(image);
    }
    return frames;
}

// Lines up index for index with what Played returns, so the two together are the arguments
// test::Shown takes.
std::vector<int> Delays(const std::vector<AnimationFrame>& timeline)
{
    std::vector<int> out;
    for (const AnimationFrame& f : timeline) {
        out.push_back(f.delay);
    }
    return out;
}

// The picture each frame of the timeline shows.
std::vector<QImage> Played(const std::vector<Picture>& pictures, const std::vector<AnimationFrame>& timeline)
{
    std::vector<QImage> out;
    for (const AnimationFrame& f : timeline) {
        // The decoders give RGB32, and QImages of different formats compare unequal even when
        // their colours agree. A picture the timeline comes back to is repeated here.
        out.push_back(
            pictures[static_cast<std::size_t>(f.picture)].image().convertToFormat(QImage::Format_RGB32));
    }
    return out;
}

// The picture numbers in playing order, such as 0 1 2 1 for three pictures there and back.
std::vector<int> Order(const std::vector<AnimationFrame>& timeline)
{
    std::vector<int> out;
    for (const AnimationFrame& f : timeline) {
        out.push_back(f.picture);
    }
    return out;
}

// AnimationOptions without designated initializers, which warn about the members left out.
AnimationOptions Options(std::optional<int> delay, std::optional<int> hold, bool bounce,
                         std::optional<int> quality)
{
    AnimationOptions options;
    options.delay = delay;
    options.hold = hold;
    options.bounce = bounce;
    options.quality = quality;
    return options;
}

} // namespace

TEST(AnimationExport, FormatFollowsTheNameInAnyCase)
{
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("a/b.gif")), AnimationFormat::Gif);
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("B.GIF")), AnimationFormat::Gif);
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("x.WebP")), AnimationFormat::WebP);
    // Near misses: only the last ending counts, the dot is needed, and a longer ending that merely
    // begins like a known one is refused.
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("x.webp.png")), std::nullopt);
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("gif")), std::nullopt);
    EXPECT_EQ(AnimationFormatFor(QStringLiteral("x.gifs")), std::nullopt);
}

TEST(AnimationExport, TimelineHoldsTheEndsAsThePreviewDoesAndFollowsTheOptions)
{
    struct Case {
        const char* name;
        int pictures;
        AnimationOptions options;
        std::vector<int> order;
        std::vector<int> delays;
    };
    // A hold only ever raises the ends: with a delay of 30 a hold of 5 leaves them at 30, and
    // without a delay a hold of 100 leaves the preview's 200 while 300 replaces it. Five pictures
    // there and back make 2 x 4 = 8 frames, because the loop itself returns to picture 0 and a
    // ninth frame would show it twice.
    const std::vector<Case> cases = {
        {"preview timing", 6, {}, {0, 1, 2, 3, 4, 5}, {200, 10, 10, 10, 10, 200}},
        {"delay for all, the ends too", 4, Options(7, {}, false, {}), {0, 1, 2, 3}, {7, 7, 7, 7}},
        {"hold after delay", 4, Options(7, 50, false, {}), {0, 1, 2, 3}, {50, 7, 7, 50}},
        {"hold shorter than delay", 3, Options(30, 5, false, {}), {0, 1, 2}, {30, 30, 30}},
        {"hold shorter than the preview's ends", 3, Options({}, 100, false, {}), {0, 1, 2}, {200, 10, 200}},
        {"hold longer than the preview's ends", 3, Options({}, 300, false, {}), {0, 1, 2}, {300, 10, 300}},
        {"bounce: 2 x maxstep frames",
         5,
         Options({}, {}, true, {}),
         {0, 1, 2, 3, 4, 3, 2, 1},
         {200, 10, 10, 10, 200, 10, 10, 10}},
        {"bounce of two", 2, Options({}, {}, true, {}), {0, 1}, {200, 200}},
        {"a single picture", 1, Options({}, {}, true, {}), {0}, {200}},
        {"clamped to a GIF's longest delay", 2, Options(70000, {}, false, {}), {0, 1}, {65535, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AnimationFrame> timeline = AnimationTimeline(c.pictures, c.options);
        EXPECT_EQ(Order(timeline), c.order);
        EXPECT_EQ(Delays(timeline), c.delays);
    }
    // No pictures give no frames at all, not one held frame.
    EXPECT_TRUE(AnimationTimeline(0, {}).empty());
}

TEST(AnimationExport, GifLoopsForEverShowingEveryBitmapWithEqualNeighboursJoined)
{
    std::vector<Picture> frames = FlatFrames(4);
    frames.push_back(frames.back()); // the turn of the bounce shows it three times: 3 4 3
    const AnimationOptions bounce = Options({}, {}, true, {});
    const Result<QByteArray> gif = EncodeAnimation(frames, AnimationFormat::Gif, bounce);
    ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
    const test::DecodedAnimation decoded = test::DecodeGif(gif.value());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.loopCount, 0);
    const std::vector<AnimationFrame> timeline = AnimationTimeline(5, bounce);
    // Exact pixels can be asked for because these frames use two flat colours, which a GIF's
    // colour table holds without loss. Both sides go through Shown, so the comparison does not
    // depend on how the encoder split the time.
    EXPECT_EQ(test::Shown(decoded), test::Shown(Played(frames, timeline), Delays(timeline)));
    // 0 1 2 (3 4 3) 2 1: one frame for the three
    ASSERT_EQ(decoded.frames.size(), 6u);
    // The joined frame keeps the time of all three: picture 4 is the far end and brings the long
    // delay, picture 3 a short one on either side.
    EXPECT_EQ(decoded.delays[3], kFrameDelay + kEndFrameDelay + kFrameDelay);
}

// Each frame has two bars to clear: it must be at least as close to its picture as a GIF of that
// picture alone, and it must reach a fixed minimum for its kind of content. The first catches an
// animation encoder that spends colours worse than the still one, the second a loss both would
// share.
TEST(AnimationExport, GifFramesAreAsCloseAsTheConvertersAndCaptionsAbove40Decibels)
{
    // the start-up captions through Fade1, whose blends give the frames many colours
    Studio studio;
    StartUp(studio);
    const std::vector<Picture> captions = studio.DrawSequence(2, 6);
    struct Case {
        const char* name;
        std::vector<Picture> frames;
        double minimum;
    };
    const std::vector<Case> cases = {
        {"captions", captions, 40.0},
        {"grainy photos", {PhotoLike(90, 60, 1), PhotoLike(90, 60, 2), PhotoLike(90, 60, 3)}, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QByteArray> gif = EncodeAnimation(c.frames, AnimationFormat::Gif, {});
        ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
        const test::DecodedAnimation decoded = test::DecodeGif(gif.value());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        // Must stop the test when it fails, since the loop below indexes decoded.frames by the
        // source pictures. It also shows that no two of these frames were joined.
        ASSERT_EQ(decoded.frames.size(), c.frames.size());
        for (std::size_t k = 0; k < c.frames.size(); ++k) {
            SCOPED_TRACE(k);
            // the single-image GIF bmp2png --gif writes for the same bitmap
            const std::optional<GifIndexedFrame> single = IndexForGif(c.frames[k].image());
            // The optional is dereferenced on the next line, so an expectation that lets the test
            // run on would not do here.
            ASSERT_TRUE(single);
            const test::DecodedAnimation alone = test::DecodeGif(EncodeGifImage(*single));
            ASSERT_TRUE(alone.ok) << alone.error;
            const double ours = test::Psnr(c.frames[k].image(), decoded.frames[k]);
            // A higher value is closer to the source, and an exact frame scores infinity, which
            // passes both checks.
            EXPECT_GE(ours, test::Psnr(c.frames[k].image(), alone.frames[0]));
            EXPECT_GE(ours, c.minimum);
        }
    }
}

TEST(AnimationExport, WebPIsLosslessByDefaultAndJoinsEqualNeighbours)
{
    // The first two come from the same seed, so they are equal in pixels though built separately.
    // FlatFrames(3)[0] is yellow all over.
    std::vector<Picture> frames = {PhotoLike(64, 48, 1), PhotoLike(64, 48, 1), FlatFrames(3)[0]};
    // Every frame must have the same size, and scaling a single flat colour brings in no mixed
    // ones.
    frames[2] = Picture(frames[2].image().scaled(64, 48));
    frames.push_back(frames[2]);
    // 250 is above the preview's 200, so the played delays are 250, 10, 10, 250 and pair up as 260
    // and 260.
    const AnimationOptions held = Options({}, 250, false, {});
    const Result<QByteArray> webp = EncodeAnimation(frames, AnimationFormat::WebP, held);
    ASSERT_TRUE(webp.ok()) << webp.message().toStdString();
    const test::DecodedAnimation decoded = test::DecodeWebP(webp.value());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.loopCount, 0);
    const std::vector<test::ShownPicture> expected = {{frames[0].image(), 250 + kFrameDelay},
                                                      {frames[2].image(), kFrameDelay + 250}};
    EXPECT_EQ(test::Shown(decoded), expected);
    // Shown would join equal frames by itself, so only the count of decoded frames proves that the
    // encoder stored two.
    EXPECT_EQ(decoded.frames.size(), expected.size());
}

TEST(AnimationExport, WebPQualityGivesLossyFramesEqualNeighboursJoined)
{
    const std::vector<Picture> frames = {PhotoLike(64, 48, 1), PhotoLike(64, 48, 2), PhotoLike(64, 48, 2)};
    const Result<QByteArray> lossless = EncodeAnimation(frames, AnimationFormat::WebP, {});
    // The lossy file also bounces, so it plays four entries, 0 1 2 1, against the three of the
    // lossless one, and must still come out smaller.
    const Result<QByteArray> lossy =
        EncodeAnimation(frames, AnimationFormat::WebP, Options({}, {}, true, 80));
    ASSERT_TRUE(lossless.ok() && lossy.ok()) << lossy.message().toStdString();
    // Needed beside the closeness checks below: an encoder that ignored the quality would pass
    // those with a perfect score.
    EXPECT_LT(lossy.value().size(), lossless.value().size());
    const test::DecodedAnimation decoded = test::DecodeWebP(lossy.value());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), 2u); // 0, then 1 2 1 as one
    EXPECT_EQ(decoded.delays, (std::vector<int>{kEndFrameDelay, kFrameDelay + kEndFrameDelay + kFrameDelay}));
    // Lossy pixels cannot be compared for equality, so each stored frame is held to a minimum
    // closeness to the picture it stands for.
    EXPECT_GT(test::Psnr(frames[0].image(), decoded.frames[0]), 25.0);
    EXPECT_GT(test::Psnr(frames[1].image(), decoded.frames[1]), 25.0);
}

// Equal neighbours join only while the sum fits a GIF's delay, and never a frame of 0 or 1
// hundredth, which players stretch each in their own way; pictures that are not neighbours in the
// timeline are never joined.
TEST(AnimationExport, EqualNeighboursJoinWhereThePlayedTimeStaysTheSame)
{
    struct Case {
        const char* name;
        int pictures;
        AnimationOptions options;
        // Indexed by picture, not by timeline entry: element k says that picture k equals picture
        // k - 1. On the way back the same flag serves for the step from k down to k - 1.
        std::vector<bool> equalToBefore;
        // Each pair is the timeline entry the stored frame starts at and its total delay.
        std::vector<StoredFrame> stored;
    };
    // In the turn of a bounce the timeline is 0 1 2 3 2 1; entries 2 to 4 join into {2, 220}, and
    // the next frame starts at entry 5, which shows picture 1. At the limit, 30000 + 30000 = 60000
    // still fits in 65535 but a third 30000 does not, while 3 x 21845 is exactly 65535 and stays
    // one frame.
    const std::vector<Case> cases = {
        {"all differ", 3, {}, {false, false, false}, {{0, 200}, {1, 10}, {2, 200}}},
        {"a run of three", 4, {}, {false, true, true, false}, {{0, 220}, {3, 200}}},
        {"the last two", 3, {}, {false, false, true}, {{0, 200}, {1, 210}}},
        {"all equal, there and back",
         3,
         Options({}, {}, true, {}),
         {false, true, true},
         {{0, 200 + 10 + 200 + 10}}},
        {"the turn of a bounce",
         4,
         Options({}, {}, true, {}),
         {false, false, false, true},
         {{0, 200}, {1, 10}, {2, 10 + 200 + 10}, {5, 10}}},
        {"a sum past a GIF's longest delay starts a frame anew",
         3,
         Options(30000, {}, false, {}),
         {false, true, true},
         {{0, 60000}, {2, 30000}}},
        {"a sum of exactly the longest", 3, Options(21845, {}, false, {}), {false, true, true}, {{0, 65535}}},
        {"frames of 1 hundredth",
         3,
         Options(1, {}, false, {}),
         {false, true, true},
         {{0, 1}, {1, 1}, {2, 1}}},
        {"frames of 0", 2, Options(0, {}, false, {}), {false, true}, {{0, 0}, {1, 0}}},
        {"a flag for picture 0 is not read", 2, {}, {true, false}, {{0, 200}, {1, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeEqualNeighbours(AnimationTimeline(c.pictures, c.options), c.equalToBefore), c.stored);
    }
}

// A bounce's way back reuses the frames of the way there: a lossless WebP still decodes to every
// picture pixel for pixel where a different part changes at each step, and the GIF shows, frame for
// frame, the pixels of the plain GIF whose every played frame is its picture's whole image.
TEST(AnimationExport, ABounceDecodesFrameForFrameFromTheFramesOfTheWayThere)
{
    std::vector<Picture> frames;
    QImage image = PhotoLike(64, 48, 3).image();
    for (int k = 0; k < 5; ++k) {
        // Patch k is 11 x 7 pixels, one step further down and right than the last; at k = 4 it
        // covers columns 37 to 47 and rows 20 to 26, still inside the picture. The image is
        // carried from round to round, so neighbours differ only within the newest patch.
        for (int y = 5 * k; y < 5 * k + 7; ++y) {
            for (int x = 9 * k + 1; x < 9 * k + 12; ++x) {
                image.setPixel(x, y, qRgb(255, 40 * k, 0));
            }
        }
        frames.emplace_back(image);
    }
    frames.push_back(frames.back()); // equal neighbours at the turn: 4 5 4 is one frame
    // A hold of 30 is below the preview's end delay, so the ends keep their 200.
    const AnimationOptions bounce = Options({}, 30, true, {});
    const std::vector<AnimationFrame> timeline = AnimationTimeline(6, bounce);
    // Six pictures there and back: 2 x 5 entries.
    ASSERT_EQ(timeline.size(), 10u);

    const std::vector<test::ShownPicture> shown = test::Shown(Played(frames, timeline), Delays(timeline));
    ASSERT_EQ(shown.size(), 8u); // 0 1 2 3 (4 5 4) 3 2 1

    const Result<QByteArray> webp = EncodeAnimation(frames, AnimationFormat::WebP, bounce);
    ASSERT_TRUE(webp.ok()) << webp.message().toStdString();
    const test::DecodedAnimation decoded = test::DecodeWebP(webp.value());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // Pixel for pixel against the source pictures, as the WebP is lossless by default. A way back
    // built on the wrong earlier frame would show up here as a stale or missing patch.
    EXPECT_EQ(test::Shown(decoded), shown);
    EXPECT_EQ(decoded.frames.size(), shown.size());

    const Result<QByteArray> gif = EncodeAnimation(frames, AnimationFormat::Gif, bounce);
    ASSERT_TRUE(gif.ok()) << gif.message().toStdString();
    // The grainy photo has more colours than a GIF's table holds, so the source pictures cannot
    // serve as the reference. Instead each of the ten entries is indexed whole, repeats included,
    // and written as a plain animation.
    std::vector<GifIndexedFrame> played;
    for (const AnimationFrame& entry : timeline) {
        const std::optional<GifIndexedFrame> indexed =
            IndexForGif(frames[static_cast<std::size_t>(entry.picture)].image());
        ASSERT_TRUE(indexed);
        played.push_back(*indexed);
    }
    const test::DecodedAnimation ours = test::DecodeGif(gif.value());
    const test::DecodedAnimation plain = test::DecodeGif(EncodeGifAnimation(played, Delays(timeline)));
    ASSERT_TRUE(ours.ok && plain.ok) << ours.error << plain.error;
    // Comparing through Shown lets the plain file spend several frames where ours has one, as long
    // as pixels and total times agree.
    EXPECT_EQ(test::Shown(ours), test::Shown(plain));
    // Stored frames again, not shown ones: the turn must take up a single frame in the file.
    EXPECT_EQ(ours.frames.size(), shown.size());
    EXPECT_EQ(ours.loopCount, plain.loopCount);
}

// A stream refuses a picture past its count, and then gives no file, and a file asked for before
// its last picture.
TEST(AnimationExport, AStreamTakesExactlyItsPictures)
{
    const std::vector<Picture> frames = FlatFrames(4);
    for (const AnimationFormat format : {AnimationFormat::Gif, AnimationFormat::WebP}) {
        SCOPED_TRACE(static_cast<int>(format));
        // The count is fixed here, before the first picture; both add and finish are held to it.
        AnimationStream stream(format, 4, {});
        for (const Picture& frame : frames) {
            ASSERT_TRUE(stream.add(frame).ok());
        }
        // The fifth picture of four. The refusal also spoils the stream, though its four pictures
        // were all accepted.
        EXPECT_EQ(stream.add(frames[0]).code(), StatusCode::NothingToSave);
        EXPECT_EQ(stream.finish().code(), StatusCode::NothingToSave); // and takes nothing more

        // A new stream, because the one above has already failed and would refuse for that reason
        // alone.
        AnimationStream early(format, 4, {});
        ASSERT_TRUE(early.add(frames[0]).ok());
        EXPECT_EQ(early.finish().code(), StatusCode::NothingToSave);
    }
}

TEST(AnimationExport, RefusesWhatItCannotEncode)
{
    struct Case {
        const char* name;
        std::vector<Picture> frames;
        AnimationFormat format;
        AnimationOptions options;
        StatusCode code;
    };
    // Each row breaks one rule. The last two sit just past a limit: quality ends at 100, and a
    // WebP side at 16383 pixels, so 16384 is the first width refused.
    const std::vector<Case> cases = {
        {"no frames", {}, AnimationFormat::Gif, {}, StatusCode::NothingToSave},
        {"an empty frame", {Picture(), Picture()}, AnimationFormat::WebP, {}, StatusCode::NothingToSave},
        {"sizes differ",
         {test::SolidPicture(4, 4, 0), test::SolidPicture(5, 4, 0)},
         AnimationFormat::Gif,
         {},
         StatusCode::BadArgument},
        {"quality above 100",
         {test::SolidPicture(4, 4, 0)},
         AnimationFormat::WebP,
         Options({}, {}, false, 101),
         StatusCode::BadArgument},
        {"wider than a WebP",
         {test::SolidPicture(16384, 2, 0)},
         AnimationFormat::WebP,
         {},
         StatusCode::BadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QByteArray> r = EncodeAnimation(c.frames, c.format, c.options);
        EXPECT_EQ(r.code(), c.code);
        // A refusal must come with a text to show as well as a code.
        EXPECT_FALSE(r.message().isEmpty());
    }
}

TEST(AnimationExport, WriteReplacesTheFileWholeOrLeavesItAsItWas)
{
    QTemporaryDir dir;
    const std::vector<Picture> frames = FlatFrames(3);
    // The upper-case ending also checks that writing picks the format in any letter case.
    const QString gif = dir.filePath(QStringLiteral("banner.GIF"));
    ASSERT_TRUE(WriteAnimation(gif, frames, {}).ok());
    // Holds only because encoding the same frames with the same options gives the same bytes each
    // time; the comparison after the failed write relies on this too.
    EXPECT_EQ(test::FileBytes(gif), EncodeAnimation(frames, AnimationFormat::Gif, {}).value());

    // a failing export keeps the earlier file and leaves no temporary beside it
    const std::vector<Picture> mixed = {frames[0], test::SolidPicture(3, 3, 0)};
    const Status refused = WriteAnimation(gif, mixed, {});
    EXPECT_EQ(refused.code(), StatusCode::BadArgument);
    // The message must name the file, which the encoder alone, working on pictures in memory, is
    // not told.
    EXPECT_TRUE(refused.message().contains(gif));
    EXPECT_EQ(test::FileBytes(gif), EncodeAnimation(frames, AnimationFormat::Gif, {}).value());

    const Status badName = WriteAnimation(dir.filePath(QStringLiteral("banner.png")), frames, {});
    EXPECT_EQ(badName.code(), StatusCode::BadArgument);
    // An ending without a format must be refused before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("banner.png"))));

    // The parent here is the GIF itself, a file and not a folder, so nothing can be opened beneath
    // it. The .webp ending is a good one, which leaves the place as the only reason to fail.
    const Status noFolder = WriteAnimation(gif + QStringLiteral("/x.webp"), frames, {});
    EXPECT_EQ(noFolder.code(), StatusCode::Unwritable);
    // Only banner.GIF may remain after the three failures. Hidden files are counted so that a
    // temporary with a dot name would not go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
