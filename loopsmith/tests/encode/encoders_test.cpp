// SPDX-License-Identifier: GPL-3.0-or-later
// The optimised GIF and the WebP read back frame by frame (giflib; libwebp's demuxer and decoder)
// against the plain join's frames, on the inputs that make re-encoding hard.
#include <map>
#include <random>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/encoded_make.h"
#include "loopsmith/encode/gif_memory.h"
#include "loopsmith/encode/gif_optimizer.h"
#include "loopsmith/encode/timeline.h"
#include "loopsmith/encode/webp_animation.h"
#include "loopsmith/encode/webp_gif_rival.h"
#include "loopsmith/encode/webp_writer.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// The two tables share no colour, so an index looked up in the wrong one shows up as a wrong
// pixel.
const std::vector<Rgb> kWarm = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {128, 0, 0}};
const std::vector<Rgb> kCool = {{0, 0, 255}, {0, 255, 255}, {0, 128, 0}, {64, 0, 128}};

// The standard fixes the numbers mt19937 gives for a seed, and the plain remainder keeps
// library-specific distributions out, so the pictures are the same everywhere. Equal arguments
// give equal pictures, which the cases with repeated frames rely on. With values at 256 each index
// still fits a byte.
Bytes Pattern(std::size_t count, unsigned seed, int values = 4)
{
    std::mt19937 random(seed);
    Bytes pixels(count);
    for (auto& p : pixels) {
        p = static_cast<std::uint8_t>(random() % static_cast<unsigned>(values));
    }
    return pixels;
}

// A single-image GIF of `width` x `height` at `left`, `top` on a screen of its own size.
Bytes Placed(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
             const Bytes& pixels, const std::vector<Rgb>& local = {})
{
    // The screen is as large as the image and not as its far corner, so any left or top above 0
    // puts part of it outside: a 2x2 image at 5, 6 lies wholly beyond its own 2x2 screen.
    ImageOptions image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.pixels = pixels;
    image.localTable = local;
    // Flag 0x01 with index 2 makes that index transparent in every file built here.
    return GifBuilder().screen(width, height, kWarm).control(0x01, 0, 2).image(image).trailer().bytes();
}

// A 256-colour table and a noisy frame over all of it.
std::vector<Rgb> WideTable(std::uint8_t salt)
{
    std::vector<Rgb> table(256);
    for (int i = 0; i < 256; ++i) {
        // Red counts up and blue counts down, so the 256 entries all differ: entry 10 with salt 1
        // is 10, 1, 245. Green is the salt, so tables of different salts have no colour in common.
        table[i] = {static_cast<std::uint8_t>(i), salt, static_cast<std::uint8_t>(255 - i)};
    }
    return table;
}

// Gives a frame over a full table, with a control block only when an index is to be transparent.
// Without one, none of the 256 indices is set aside for transparency.
Bytes Wide(std::uint8_t salt, std::optional<std::uint8_t> transparent, unsigned seed)
{
    ImageOptions image;
    image.width = 20;
    image.height = 20;
    // Indices up to 255 need 8 bits, so the codes must start from that size.
    image.minCodeSize = 8;
    image.pixels = Pattern(400, seed, 256);
    GifBuilder gif;
    gif.screen(20, 20, WideTable(salt));
    // Tests whether an index was given, not its value, so index 0 would count as well.
    if (transparent) {
        gif.control(0x01, 0, *transparent);
    }
    return gif.image(image).trailer().bytes();
}

// An animated input whose own later images dispose of themselves with `disposal`.
Bytes Animated(std::uint8_t disposal)
{
    // Three images: a full base, a 2x2 spot that is disposed of, and a single row across the top.
    // The spot starts in row 1, below that row, so whatever its disposal leaves stays visible in
    // the last picture.
    ImageOptions base;
    base.width = 4;
    base.height = 4;
    base.pixels = Pattern(16, 3);
    ImageOptions spot;
    spot.left = 1;
    spot.top = 1;
    spot.pixels = {2, 2, 2, 0};
    ImageOptions after;
    after.width = 4;
    after.height = 1;
    after.pixels = {1, 1, 2, 2};
    // The disposal goes into bits 2 to 4 and bit 0 turns transparency on: disposal 2 gives 9,
    // disposal 3 gives 13. Index 0 is transparent, so the spot's last pixel draws nothing.
    return GifBuilder()
        .screen(4, 4, kWarm)
        .control(0x00, 10, 0)
        .image(base)
        .control(static_cast<std::uint8_t>(disposal << 2 | 1), 10, 0)
        .image(spot)
        .control(0x01, 10, 0)
        .image(after)
        .trailer()
        .bytes();
}

// Even rows of one noisy pattern, odd rows of another: stored interlaced, each pattern's rows
// come together and repeat.
Bytes AlternateRows(std::uint16_t width, std::uint16_t height, unsigned seed)
{
    // The second pattern takes the next seed, so callers step their seeds by two: 40 uses 40 and
    // 41, and 42 uses 42 and 43, with no pattern shared.
    const Bytes even = Pattern(width, seed);
    const Bytes odd = Pattern(width, seed + 1);
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        // Both conditions must pick the same row, since the two iterators form one range.
        pixels.insert(pixels.end(), y % 2 == 0 ? even.begin() : odd.begin(),
                      y % 2 == 0 ? even.end() : odd.end());
    }
    return pixels;
}

// Full images, each disposed of to the background: a frame that changes one pixel of the one
// before, then one that leaves half the screen transparent, outside the box that changed.
std::vector<Bytes> ClearedBeyondTheChange()
{
    // The second frame differs from the first only in pixel 0, so the box that changed is a single
    // pixel. The third leaves columns 2 and 3 transparent, 8 of the 16 pixels, and these lie
    // outside that box.
    Bytes whole(16, 1);
    Bytes spot = whole;
    spot[0] = 2;
    Bytes half = whole;
    for (std::size_t i = 0; i < half.size(); ++i) {
        half[i] = i % 4 < 2 ? 1 : 0;
    }
    std::vector<Bytes> files;
    for (const Bytes& pixels : {whole, spot, half}) {
        ImageOptions image;
        image.width = 4;
        image.height = 4;
        image.pixels = pixels;
        // 2 << 2 | 1 is 9: dispose to the background, with index 0 transparent.
        files.push_back(
            GifBuilder().screen(4, 4, kWarm).control(2 << 2 | 1, 0, 0).image(image).trailer().bytes());
    }
    return files;
}

// Frames of more pixels than the search takes in full, noisy enough to fill the code table: the
// second changes one pixel in every 37 all over the first, the third declares a transparent index.
std::vector<Bytes> LargeNoisyFrames()
{
    // 160 x 130 is 20800 pixels a frame. An LZW table in a GIF ends at 4096 codes, and noise of
    // four indices adds new ones quickly.
    constexpr std::uint16_t kWidth = 160, kHeight = 130;
    const Bytes first = Pattern(std::size_t{kWidth} * kHeight, 40);
    Bytes second = first;
    for (std::size_t i = 0; i < second.size(); i += 37) {
        // Adding 1 modulo 4 never gives the old index back, so each of the 563 pixels visited
        // really changes, and they are spread from the first row to the last.
        second[i] = static_cast<std::uint8_t>((second[i] + 1) % 4);
    }
    return {PlainGif(kWarm, std::nullopt, first, kWidth, kHeight),
            PlainGif(kWarm, std::nullopt, second, kWidth, kHeight),
            PlainGif(kWarm, 2, Pattern(std::size_t{kWidth} * kHeight, 41), kWidth, kHeight)};
}

// Frames of a few thousand pixels each, together more than the search takes in full: each
// changes a scattered share of the one before, so that its box holds many unchanged pixels, and
// the fourth declares a transparent index.
std::vector<Bytes> ManyMidSizedFrames()
{
    // A frame is 72 x 72, or 5184 pixels, and the seven together make 36288.
    constexpr std::uint16_t kSide = 72;
    // One buffer is carried through the loop, so each file starts from the picture of the file
    // before it and not from the first.
    Bytes pixels = Pattern(std::size_t{kSide} * kSide, 50);
    std::vector<Bytes> files;
    for (int k = 0; k < 7; ++k) {
        // Both the start and the step move with k: the third frame begins at pixel 2 and takes
        // every seventh, so the pixels visited do not fall on the same grid each time.
        for (std::size_t i = static_cast<std::size_t>(k); i < pixels.size(); i += 5 + k) {
            pixels[i] = static_cast<std::uint8_t>((pixels[i] + 1 + k) % 4);
        }
        files.push_back(
            PlainGif(kWarm, k == 3 ? std::optional<std::uint8_t>(2) : std::nullopt, pixels, kSide, kSide));
    }
    return files;
}

// One join to be tried in each encoding: its input files in order, the options for joining them,
// and the delays where they matter.
struct Case {
    const char* name;
    std::vector<Bytes> files;
    MakeOptions options;
    // May be shorter than files or empty; Entries fills in a delay for each file beyond its end.
    std::vector<const char*> delays = {};
};

// Builds the list afresh on each call, so a test may add cases of its own to the copy it gets.
std::vector<Case> HardCases()
{
    // DeclaredTransparency and EveryFrameTransparent use the same three files, so only the options
    // tell them apart. In AFrameEqualToTheOneBefore and ASingleFrame the first two files are
    // identical and count as one picture, which in the latter leaves an animation of one frame.
    // The wide frames with salts 1 and 2 declare 512 different colours together, twice what one
    // GIF table holds.
    return {
        {"SizesAndPlacesBeyondTheFirstScreen",
         {Placed(0, 0, 2, 2, {0, 1, 2, 3}), Placed(0, 0, 6, 5, Pattern(30, 1)),
          Placed(5, 6, 2, 2, {3, 3, 0, 1})},
         AsDeclared()},
        {"LocalTables",
         {Placed(0, 0, 4, 4, Pattern(16, 2)), Placed(0, 0, 4, 4, Pattern(16, 3), kCool),
          Placed(1, 1, 3, 3, Pattern(9, 4), kCool)},
         AsDeclared()},
        {"DeclaredTransparency",
         {PlainGif(kWarm, 1, Pattern(16, 5), 4, 4), PlainGif(kWarm, 2, Pattern(16, 6), 4, 4),
          PlainGif(kWarm, std::nullopt, Pattern(16, 7), 4, 4)},
         AsDeclared()},
        {"EveryFrameTransparent",
         {PlainGif(kWarm, 1, Pattern(16, 5), 4, 4), PlainGif(kWarm, 2, Pattern(16, 6), 4, 4),
          PlainGif(kWarm, std::nullopt, Pattern(16, 7), 4, 4)},
         Options(true)},
        {"NoTransparent", {PlainGif(kWarm, 1, Pattern(16, 5), 4, 4), Animated(3)}, Options(false)},
        {"OneTransparentIndex",
         {PlainGif(kWarm, 1, Pattern(16, 5), 4, 4), PlainGif(kCool, 0, Pattern(16, 8), 4, 4)},
         Options(true, "3")},
        {"DisposalBackgroundInsideAnInput",
         {Animated(2), PlainGif(kWarm, std::nullopt, Pattern(16, 9), 4, 4)},
         AsDeclared()},
        {"DisposalPreviousInsideAnInput",
         {Animated(3), Animated(3), PlainGif(kWarm, 0, Pattern(16, 9), 4, 4)},
         AsDeclared()},
        {"TransparentBeyondWhatChangedBefore", ClearedBeyondTheChange(), AsDeclared()},
        {"AFrameEqualToTheOneBefore",
         {PlainGif(kWarm, std::nullopt, Pattern(16, 10), 4, 4),
          PlainGif(kWarm, std::nullopt, Pattern(16, 10), 4, 4),
          PlainGif(kWarm, std::nullopt, Pattern(16, 11), 4, 4)},
         AsDeclared(),
         {"0", "7", "1"}},
        {"ASingleFrame",
         {PlainGif(kCool, std::nullopt, Pattern(16, 12), 4, 4),
          PlainGif(kCool, std::nullopt, Pattern(16, 12), 4, 4)},
         AsDeclared()},
        {"RowsThatRepeatInterlaced",
         {PlainGif(kWarm, std::nullopt, AlternateRows(40, 21, 30), 40, 21),
          PlainGif(kWarm, 1, AlternateRows(40, 21, 32), 40, 21),
          Placed(3, 2, 24, 7, AlternateRows(24, 7, 34))},
         AsDeclared()},
        {"WideFramesWithoutTransparency",
         {Wide(1, std::nullopt, 13), Wide(2, std::nullopt, 14)},
         AsDeclared()},
        {"WideFramesWithATransparentIndex",
         {Wide(1, 7, 15), Wide(2, 200, 16), Wide(2, std::nullopt, 17)},
         AsDeclared()},
        {"LargeFramesThatFillTheCodeTable", LargeNoisyFrames(), AsDeclared()},
        {"ManyMidSizedFramesWithUnchangedPixels", ManyMidSizedFrames(), AsDeclared()},
    };
}

struct Encoding {
    const char* name;
    EncodeOptions options;
};

// Default stands before Smallest for each kind. The main test reads the first size it collected as
// the default's and the last as the smallest's, so this order must be kept.
const Encoding kEncodings[] = {
    {"OptimizedGif", {OutputKind::OptimizedGif, Effort::Default}},
    {"SmallestGif", {OutputKind::OptimizedGif, Effort::Smallest}},
    {"WebP", {OutputKind::WebP, Effort::Default}},
    {"SmallestWebP", {OutputKind::WebP, Effort::Smallest}},
};

// Writes the case's files into the folder and pairs each path with its delay. The entries hold
// only paths, so the folder must outlive their use.
std::vector<FrameEntry> Entries(const TempFolder& folder, const Case& c)
{
    std::vector<FrameEntry> frames;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const auto path = folder.write("f" + std::to_string(i) + ".gif", c.files[i]);
        // Without a delay of its own, file i gets 5 + i, so the third shows for 7. The delays
        // differ, which makes times given to the wrong frame visible.
        frames.push_back({path.string(), i < c.delays.size() ? c.delays[i] : std::to_string(5 + i)});
    }
    return frames;
}

// giflib opens the whole file, as strict as it is about images confined to the screen.
void ExpectGiflibReads(const Bytes& gif)
{
    // Declared before the handle that reads from it, so it is destroyed after it.
    MemoryInput input{gif};
    int error = 0;
    const GifHandle file = OpenGifInMemory(input, error);
    // A failed ASSERT leaves only this helper, and the calling test goes on. An error in opening
    // is returned through the variable, later ones are kept in the file itself.
    ASSERT_NE(file, nullptr) << GifErrorString(error);
    EXPECT_EQ(DGifSlurp(file.get()), GIF_OK) << GifErrorString(file->Error);
}

// The plain join, drawn by CompositeFrames, is the reference. Each encoding starts from the same
// input files, is read back, and must show the same pictures for the same times.
TEST(Encoders, EveryFrameShowsWhatThePlainJoinShows)
{
    for (const Case& c : HardCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since all of them name their files f0.gif, f1.gif and so on.
        TempFolder folder;
        const std::vector<FrameEntry> frames = Entries(folder, c);
        Bytes join;
        const MakeStatus joined = BuildAnimation(frames, c.options, join);
        ASSERT_TRUE(joined.ok()) << joined.message;
        const Result<Composites> composites = CompositeFrames(join);
        ASSERT_TRUE(composites.ok()) << composites.message;
        const Timeline expected = TimelineOf(composites.value);
        std::map<OutputKind, std::vector<std::size_t>> sizes; // of each kind, by effort
        for (const Encoding& encoding : kEncodings) {
            SCOPED_TRACE(encoding.name);
            Bytes out;
            const EncodedStatus status = EncodeAnimation(frames, c.options, encoding.options, out);
            ASSERT_TRUE(status.ok()) << status.message;
            // Encoding must report just what joining reports: no warning lost and none added.
            EXPECT_EQ(status.warnings, joined.warnings);
            EXPECT_EQ(status.bytes, out.size());
            sizes[encoding.options.kind].push_back(out.size());
            const Result<Timeline> got = ReadTimeline(out);
            ASSERT_TRUE(got.ok()) << got.message;
            // An empty text means no difference; otherwise the text itself is printed with the
            // failure.
            EXPECT_EQ(TimelineDifference(expected, got.value), "");
            if (encoding.options.kind == OutputKind::OptimizedGif) {
                // The plain join is the upper limit. When the result is the join byte for byte,
                // the status must say PlainGif, although an optimised one was asked for.
                EXPECT_LE(out.size(), join.size());
                EXPECT_EQ(status.written, out == join ? OutputKind::PlainGif : OutputKind::OptimizedGif);
                ExpectGiflibReads(out);
            } else {
                EXPECT_EQ(status.written, OutputKind::WebP);
            }
        }
        // the widest search never ends larger than the default one
        EXPECT_LE(sizes[OutputKind::OptimizedGif].back(), sizes[OutputKind::OptimizedGif].front());
    }
}

// A square on a transparent canvas that grows and shrinks back, its colour changing every frame:
// while it shrinks, each frame is best drawn after the one before has cleared its box, a chain of
// cleared frames as long as the shrinking lasts.
std::vector<Bytes> Pulse()
{
    constexpr std::uint16_t kSide = 24;
    // Half the side of the square in each of 13 frames. At 12 it covers the whole 24x24 canvas
    // with no transparent pixel left, and at 1 it is 2x2.
    const int halves[] = {1, 3, 5, 7, 9, 11, 12, 11, 9, 7, 5, 3, 1};
    std::vector<Bytes> files;
    for (std::size_t i = 0; i < std::size(halves); ++i) {
        Bytes pixels(std::size_t{kSide} * kSide, 0); // index 0 is transparent
        const int half = halves[i];
        for (int y = 12 - half; y < 12 + half; ++y) {
            for (int x = 12 - half; x < 12 + half; ++x) {
                // The frame number shifts the index by one step, so a pixel inside two successive
                // squares always changes colour: the centre is index 1 in frame 6 and index 2 in
                // frame 7. Index 0 never comes out, as it is the transparent one.
                pixels[static_cast<std::size_t>(y) * kSide + x] =
                    static_cast<std::uint8_t>(1 + (i + (x ^ y)) % 3);
            }
        }
        files.push_back(PlainGif(kWarm, 0, pixels, kSide, kSide));
    }
    return files;
}

// Our own WebP search, at both efforts, is never larger than libwebp's own animation encoder
// (what img2webp makes of the same frames), and each file shows the join's frames.
TEST(Encoders, TheWebPIsNoLargerThanLibwebpsOwnAnimationEncoder)
{
    // The effort goes to our search, the method and quality to libwebp's encoder, so each row sets
    // two encoders of like effort against each other.
    struct Level {
        const char* name;
        Effort effort;
        int method;
        float quality;
    };
    // 4 and 75 are what libwebp's own configuration starts with; 6 and 100 are the upper ends of
    // the two ranges.
    const Level levels[] = {{"default", Effort::Default, 4, 75}, {"smallest", Effort::Smallest, 6, 100}};
    std::vector<Case> cases = HardCases();
    cases.push_back({"APulseThatShrinksBack", Pulse(), Options(true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Bytes join;
        ASSERT_TRUE(BuildAnimation(Entries(folder, c), c.options, join).ok());
        const Result<Composites> composites = CompositeFrames(join);
        ASSERT_TRUE(composites.ok()) << composites.message;
        const Timeline expected = TimelineOf(composites.value);
        for (const Level& level : levels) {
            SCOPED_TRACE(level.name);
            // Both encoders are given the same composited frames, so a difference in size comes
            // from the encoding alone.
            const Result<Bytes> ours = EncodeWebP(composites.value, level.effort);
            const Result<Bytes> theirs = EncodeWebPAnimation(composites.value, level.method, level.quality);
            ASSERT_TRUE(ours.ok() && theirs.ok());
            // Both files are checked for content before their sizes are compared, so a smaller
            // file with wrong pictures cannot count as a win.
            for (const Bytes* webp : {&ours.value, &theirs.value}) {
                const Result<Timeline> got = ReadTimeline(*webp);
                ASSERT_TRUE(got.ok()) << got.message;
                EXPECT_EQ(TimelineDifference(expected, got.value), "");
            }
            EXPECT_LE(ours.value.size(), theirs.value.size());
        }
    }
}

// Frames whose changes are small and repeat: the optimised file must be well below the join.
TEST(Encoders, TheOptimisedGifStoresOnlyWhatChanges)
{
    TempFolder folder;
    std::vector<FrameEntry> frames;
    // Limited to indices 0 and 1, so the square of index 3 drawn below changes each pixel it
    // covers.
    const Bytes background = Pattern(64 * 64, 20, 2);
    for (int i = 0; i < 6; ++i) {
        // Starts again from the background, so the previous square disappears as the new one is
        // drawn: from one frame to the next 32 of the 4096 pixels change.
        Bytes pixels = background;
        for (int y = 10; y < 14; ++y) {
            for (int x = 8 * i; x < 8 * i + 4; ++x) {
                pixels[static_cast<std::size_t>(y) * 64 + x] = 3;
            }
        }
        frames.push_back(
            {folder.write("f" + std::to_string(i) + ".gif", PlainGif(kWarm, std::nullopt, pixels, 64, 64))
                 .string(),
             "10"});
    }
    Bytes join;
    ASSERT_TRUE(BuildAnimation(frames, AsDeclared(), join).ok());
    Bytes out;
    const EncodedStatus status = EncodeAnimation(frames, AsDeclared(), {OutputKind::OptimizedGif}, out);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(status.written, OutputKind::OptimizedGif);
    // The optimised file must be under a third of the join. Being merely smaller would not show
    // that unchanged pixels are left out.
    EXPECT_LT(out.size() * 3, join.size());
}

// Rows that repeat every other row: the optimised GIF stores the image interlaced, which a
// decoder reads back row for row as the join shows it.
TEST(Encoders, AnImageWhoseRowsRepeatEveryOtherIsStoredInterlaced)
{
    TempFolder folder;
    const std::vector<FrameEntry> frames = {
        {folder.write("a.gif", PlainGif(kWarm, std::nullopt, AlternateRows(64, 32, 40), 64, 32)).string(),
         "10"},
        {folder.write("b.gif", PlainGif(kWarm, std::nullopt, AlternateRows(64, 32, 42), 64, 32)).string(),
         "10"}};
    // Both efforts have to find the interlaced form; it is not left to the wider search.
    for (const Effort effort : {Effort::Default, Effort::Smallest}) {
        SCOPED_TRACE(effort == Effort::Default ? "default" : "smallest");
        Bytes out;
        const EncodedStatus status =
            EncodeAnimation(frames, AsDeclared(), {OutputKind::OptimizedGif, effort}, out);
        ASSERT_TRUE(status.ok()) << status.message;
        ASSERT_EQ(status.written, OutputKind::OptimizedGif);
        // giflib takes a plain function pointer for reading, so the lambda can capture nothing.
        // The bytes and the position reached travel in this struct, through UserData.
        struct Input {
            const Bytes* bytes;
            std::size_t at = 0;
        } input{&out};
        const auto read = [](GifFileType* file, GifByteType* into, int length) {
            auto* in = static_cast<Input*>(file->UserData);
            // Never copies past the end. At the end the count falls short of what was asked for,
            // which giflib treats as a failed read.
            const std::size_t count =
                std::min<std::size_t>(static_cast<std::size_t>(length), in->bytes->size() - in->at);
            std::copy_n(in->bytes->data() + in->at, count, into);
            in->at += count;
            return static_cast<int>(count);
        };
        int error = 0;
        // Keeps the address of input for later reads, so input must stay alive until the file is
        // closed.
        GifFileType* file = DGifOpen(&input, read, &error);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(DGifSlurp(file), GIF_OK);
        ASSERT_EQ(file->ImageCount, 2);
        // giflib keeps the flag as stored in the file, so this checks the storage order and not
        // only the picture.
        EXPECT_TRUE(file->SavedImages[0].ImageDesc.Interlace);
        EXPECT_TRUE(file->SavedImages[1].ImageDesc.Interlace);
        DGifCloseFile(file, &error);
    }
}

// Sixteen colours everywhere and a seventeenth in one small change: a global table of 17 would
// be padded to 32 entries, so the optimised GIF keeps the sixteen global and gives the small
// image a table of its own.
TEST(Encoders, AColourOfOneSmallChangeGoesToThatImagesOwnTable)
{
    // Neighbouring entries are 16 steps apart in red and green, so all sixteen colours differ.
    std::vector<Rgb> sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back({static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16), 40});
    }
    // The longer table begins with the same sixteen, so indices 0 to 15 mean the same colours in
    // all nine files and only index 16 is new. With blue 3 instead of 40 it equals none of the
    // others.
    std::vector<Rgb> seventeen = sixteen;
    seventeen.push_back({1, 2, 3});
    TempFolder folder;
    std::vector<FrameEntry> frames;
    // Carried from frame to frame: earlier squares stay, and each frame differs from the one
    // before only in its own small square.
    Bytes pixels = Pattern(64 * 64, 50, 16);
    for (int k = 0; k < 9; ++k) {
        const bool last = k == 8;
        for (int y = 0; y < (last ? 2 : 4); ++y) {
            for (int x = 0; x < (last ? 2 : 4); ++x) {
                // Frames 0 to 7 draw 4x4 squares side by side from row 8: for k = 3, y = 1 and x =
                // 2 that is 9 * 64 + 18 + 2 = 596. The last frame draws 2x2 at 60, 60, far from
                // the others, in the seventeenth colour.
                pixels[static_cast<std::size_t>(last ? 60 + y : 8 + y) * 64 + (last ? 60 : 6 * k) + x] =
                    static_cast<std::uint8_t>(last ? 16 : k);
            }
        }
        ImageOptions image;
        image.width = 64;
        image.height = 64;
        // Index 16 needs 5 bits. The size is the same for the files that use only sixteen colours.
        image.minCodeSize = 5;
        image.pixels = pixels;
        const Bytes gif =
            GifBuilder().screen(64, 64, last ? seventeen : sixteen).image(image).trailer().bytes();
        frames.push_back({folder.write("f" + std::to_string(k) + ".gif", gif).string(), "10"});
    }
    for (const Effort effort : {Effort::Default, Effort::Smallest}) {
        SCOPED_TRACE(effort == Effort::Default ? "default" : "smallest");
        Bytes out;
        const EncodedStatus status =
            EncodeAnimation(frames, AsDeclared(), {OutputKind::OptimizedGif, effort}, out);
        ASSERT_TRUE(status.ok()) << status.message;
        ASSERT_EQ(status.written, OutputKind::OptimizedGif); // read back equal to the join
        struct Input {
            const Bytes* bytes;
            std::size_t at = 0;
        } input{&out};
        // Works like the reader in the interlace test: the position moves on with each call and
        // the copy stops at the end of the bytes.
        const auto read = [](GifFileType* file, GifByteType* into, int length) {
            auto* in = static_cast<Input*>(file->UserData);
            const std::size_t count =
                std::min<std::size_t>(static_cast<std::size_t>(length), in->bytes->size() - in->at);
            std::copy_n(in->bytes->data() + in->at, count, into);
            in->at += count;
            return static_cast<int>(count);
        };
        int error = 0;
        GifFileType* file = DGifOpen(&input, read, &error);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(DGifSlurp(file), GIF_OK);
        // A GIF need not have a global table and giflib then leaves this null, so it is checked
        // before the count is read.
        ASSERT_NE(file->SColorMap, nullptr);
        EXPECT_EQ(file->SColorMap->ColorCount, 16);
        // All nine pictures must be separate images, or the index 8 used next would not be the
        // last one.
        ASSERT_EQ(file->ImageCount, 9);
        EXPECT_NE(file->SavedImages[8].ImageDesc.ColorMap, nullptr);
        DGifCloseFile(file, &error);
    }
}

// A sprite that moves over a transparent canvas: each WebP frame after the first is best drawn
// after the one before has cleared its box, and the frames still show what the join shows.
TEST(Encoders, AWebPFrameMayFollowAClearedOne)
{
    TempFolder folder;
    std::vector<FrameEntry> frames;
    // The sprite is 6x4 and jumps 8 columns, from 2 to 7 on to 10 to 15. Erasing the old one and
    // drawing the new in a single box takes 14 x 4 = 56 pixels; after a cleared frame 24 are
    // enough. All its corners are even, as WebP frame offsets must be.
    constexpr std::uint16_t kWidth = 48, kHeight = 8;
    for (int i = 0; i < 5; ++i) {
        Bytes pixels(std::size_t{kWidth} * kHeight, 0); // index 0 is transparent
        for (int y = 2; y < 6; ++y) {
            for (int x = 8 * i + 2; x < 8 * i + 8; ++x) {
                pixels[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(1 + (x + y) % 3);
            }
        }
        frames.push_back(
            {folder.write("f" + std::to_string(i) + ".gif", PlainGif(kWarm, 0, pixels, kWidth, kHeight))
                 .string(),
             "10"});
    }
    Bytes join;
    ASSERT_TRUE(BuildAnimation(frames, Options(true), join).ok());
    const Result<Composites> composites = CompositeFrames(join);
    ASSERT_TRUE(composites.ok());
    for (const Effort effort : {Effort::Default, Effort::Smallest}) {
        SCOPED_TRACE(effort == Effort::Default ? "default" : "smallest");
        Bytes out;
        ASSERT_TRUE(EncodeAnimation(frames, Options(true), {OutputKind::WebP, effort}, out).ok());
        const Result<Timeline> got = ReadTimeline(out);
        ASSERT_TRUE(got.ok());
        // The pictures are checked first, so the clearing counted below is known not to change
        // what is shown.
        EXPECT_EQ(TimelineDifference(TimelineOf(composites.value), got.value), "");
        // Only points at the bytes of out. The demuxer reads them in place, so out must not change
        // until the demuxer is deleted.
        const WebPData data = {out.data(), out.size()};
        WebPDemuxer* demux = WebPDemux(&data);
        ASSERT_NE(demux, nullptr);
        int cleared = 0;
        WebPIterator frame;
        // Frames are numbered from 1. The call returns 0 when there is no such frame, and then
        // there is no iterator to release.
        if (WebPDemuxGetFrame(demux, 1, &frame) != 0) {
            do {
                cleared += frame.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND ? 1 : 0;
            } while (WebPDemuxNextFrame(&frame) != 0);
            WebPDemuxReleaseIterator(&frame);
        }
        WebPDemuxDelete(demux);
        // One cleared frame is enough; which frames are cleared is left to the search.
        EXPECT_GT(cleared, 0);
    }
}

// A WebP looks for a searched GIF only when a plain one comes near it: the search must never take
// more off the plain GIF than that allows, or a smaller GIF would go unsaid.
TEST(Encoders, APlainGifGuessIsNeverFarAboveTheSearchedGif)
{
    // The pulse is added because its long chain of cleared frames is a case the shared list lacks.
    std::vector<Case> cases = HardCases();
    cases.push_back({"APulseThatShrinksBack", Pulse(), Options(true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Bytes join;
        ASSERT_TRUE(BuildAnimation(Entries(folder, c), c.options, join).ok());
        const Result<Composites> composites = CompositeFrames(join);
        ASSERT_TRUE(composites.ok()) << composites.message;
        const std::size_t searched = QuickOptimizedGifBytes(composites.value);
        // A size of 0 stops the case here, before it is compared with the bound.
        ASSERT_GT(searched, 0u);
        // kSearchedGifAtLeast is the smallest share of the plain size that the searched GIF may
        // come down to. If a better search breaks this, the constant has to go down too, or
        // EncodeWebP's callers could miss a smaller GIF.
        EXPECT_GE(static_cast<double>(searched),
                  kSearchedGifAtLeast * static_cast<double>(PlainGifBytes(composites.value)));
    }
}

TEST(Encoders, AWebPSaysWhenTheOptimisedGifIsSmallerAndWarnsOfShortDelays)
{
    TempFolder folder;
    // Only the first delay is short: 0 gives the one warning expected, 20 gives none.
    const std::vector<FrameEntry> frames = {
        {folder.write("a.gif", PlainGif(kWarm, std::nullopt, {0, 1, 1, 0})).string(), "0"},
        {folder.write("b.gif", PlainGif(kWarm, std::nullopt, {1, 0, 0, 1})).string(), "20"}};
    MakeOptions options = AsDeclared();
    options.warnShortDelays = true;
    Bytes out;
    const EncodedStatus status = EncodeAnimation(frames, options, {OutputKind::WebP}, out);
    ASSERT_TRUE(status.ok()) << status.message;
    // Checked with ASSERT because the value is read on the next line.
    ASSERT_TRUE(status.smallerGifBytes); // two 2x2 frames: WebP's container costs more
    EXPECT_LT(*status.smallerGifBytes, out.size());
    // The note has to name the size of the WebP that was written.
    EXPECT_NE(SmallerGifNote(status).find(std::to_string(out.size())), std::string::npos);
    ASSERT_EQ(status.warnings.size(), 1u);
    EXPECT_NE(status.warnings[0].find("frame 1"), std::string::npos);
    EXPECT_NE(status.warnings[0].find("written as 10 (100 ms)"), std::string::npos);
    const Result<Timeline> got = ReadTimeline(out);
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got.value.frames.size(), 2u);
    // The delay of 0 plays as 100 ms, in line with the warning's text, and 20 hundredths of a
    // second are 200 ms.
    EXPECT_EQ(got.value.frames[0].milliseconds, 100);
    EXPECT_EQ(got.value.frames[1].milliseconds, 200);
}

TEST(Encoders, FailuresWriteNothingAndKeepAnEarlierFile)
{
    TempFolder folder;
    const Bytes good = PlainGif(kWarm, std::nullopt, {0, 1, 1, 0});
    // Only the code bytes are given; they end after the first pixel of a 2x2 image.
    ImageOptions cut;
    cut.afterCodeSize = Bytes{0x02, 0x44, 0x01, 0x00}; // one pixel of four, then the end code
    const Bytes shortImage = GifBuilder().screen(2, 2, kWarm).image(cut).trailer().bytes();
    ImageOptions line;
    // One more than 16383, the largest width a WebP can have. A GIF's 16-bit fields hold it, so
    // the file itself is a valid input.
    line.width = 16384;
    line.height = 1;
    const Bytes wide = GifBuilder().screen(16384, 1, kWarm).image(line).trailer().bytes();
    // The cause is a part of the message that must appear, so the wording around it may change.
    struct Failing {
        const char* name;
        Bytes second;
        OutputKind kind;
        const char* cause;
    };
    const std::vector<Failing> cases = {
        {"AnImageShortOfPixels", shortImage, OutputKind::OptimizedGif,
         "cannot store the joined frames again"},
        {"AnImageShortOfPixelsAsWebP", shortImage, OutputKind::WebP, "cannot store the joined frames again"},
        {"WiderThanAWebP", wide, OutputKind::WebP, "16383"},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.name);
        // The faulty file comes second, after one that can be read, so the failure is met with
        // part of the work already done.
        const std::vector<FrameEntry> frames = {{folder.write("a.gif", good).string(), "5"},
                                                {folder.write("b.gif", c.second).string(), "5"}};
        // Written anew for each case, so every failure meets an existing file with known content.
        const auto output = folder.write("out", {'o', 'l', 'd'});
        const EncodedStatus status = MakeEncoded(frames, AsDeclared(), {c.kind}, output);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message.find(c.cause), std::string::npos) << status.message;
        EXPECT_EQ(ReadBytes(output), (Bytes{'o', 'l', 'd'}));
        // The exact list of names shows that no temporary or half-written file stays behind.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.gif", "b.gif", "out"}));
    }
}

TEST(Encoders, ThePlainJoinIsMakeItself)
{
    TempFolder folder;
    const std::vector<FrameEntry> frames = {
        {folder.write("a.gif", PlainGif(kWarm, 1, {0, 1, 1, 0})).string(), "5"},
        {folder.write("b.gif", PlainGif(kCool, std::nullopt, {1, 0, 0, 1})).string(), "7"}};
    Bytes join;
    ASSERT_TRUE(BuildAnimation(frames, Options(true), join).ok());
    const auto output = folder.path() / "out.gif";
    // Empty options ask for the plain GIF, the default kind.
    const EncodedStatus status = MakeEncoded(frames, Options(true), {}, output);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(status.written, OutputKind::PlainGif);
    // Compared byte for byte with the join made in memory, so the way through MakeEncoded must add
    // and change nothing.
    EXPECT_EQ(ReadBytes(output), join);
}

// Only the name is looked at and no file is opened, so the paths need not exist.
TEST(Encoders, TheOutputsEndingChoosesTheKind)
{
    struct Row {
        const char* name;
        bool optimize;
        OutputKind kind;
    };
    // Only the last ending counts, in any letter case: a.webp.gif is a GIF. Without its dot, webp
    // is a plain name, while .webp is an ending even with nothing before it. The optimize switch
    // chooses between the two GIF kinds and has no effect on a WebP; a lone "-" has no ending and
    // so is a GIF.
    const std::vector<Row> rows = {
        {"a.gif", false, OutputKind::PlainGif},
        {"a.gif", true, OutputKind::OptimizedGif},
        {"a.webp", false, OutputKind::WebP},
        {"/x/A.WebP", true, OutputKind::WebP},
        {"a.webp.gif", false, OutputKind::PlainGif},
        {"-", true, OutputKind::OptimizedGif},
        {"webp", false, OutputKind::PlainGif},
        {".webp", false, OutputKind::WebP},
        {"/x/.WEBP", true, OutputKind::WebP},
        {"x.webp/", false, OutputKind::PlainGif}, // a folder's name, refused when written
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KindForOutput(row.name, row.optimize), row.kind);
    }
}

} // namespace
} // namespace loopsmith::test
