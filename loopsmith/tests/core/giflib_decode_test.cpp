// SPDX-License-Identifier: GPL-3.0-or-later
// The animations Make writes, read back by giflib as an independent decoder.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <utility>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/make.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Closing also frees the images giflib read, so references to SavedImages and pointers to
// RasterBits hold only while the handle lives. unique_ptr does not call this for null, so a failed
// open needs no check here.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// giflib's whole reading of a file it opened (or failed to open with `openError`); null, the
// failure added to the test's, when it cannot.
GifHandle Slurped(GifHandle gif, int openError)
{
    // A failed open leaves no object to ask, so its error comes in as an argument; later errors
    // are read from the object itself. ADD_FAILURE does not stop the test, which is why callers
    // assert that the handle is not null.
    if (!gif) {
        ADD_FAILURE() << "giflib cannot open: " << GifErrorString(openError);
        return nullptr;
    }
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read: " << GifErrorString(gif->Error);
        // `gif` belongs to this function by now, so returning null also closes the file.
        return nullptr;
    }
    return gif;
}

GifHandle Decode(const std::filesystem::path& file)
{
    int error = 0;
    // The open is a statement of its own so that `error` is set before it is passed on. Within one
    // call the order of the arguments is not fixed, and the old 0 could be passed.
    GifHandle gif(DGifOpenFileName(file.c_str(), &error));
    return Slurped(std::move(gif), error);
}

// The colours a frame shows, through its local table or else the global one.
std::vector<Rgb> FrameColors(const GifFileType& gif, int frame)
{
    const SavedImage& image = gif.SavedImages[frame];
    // giflib leaves the image's map null when it has no local table. One of the two maps must
    // exist, and `frame` must be below ImageCount; neither is checked here.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif.SColorMap;
    std::vector<Rgb> colours;
    const int pixels = image.ImageDesc.Width * image.ImageDesc.Height;
    for (int i = 0; i < pixels; ++i) {
        // Colours are compared rather than indices, so a table may be padded or moved from global
        // to local without failing a test, as long as what is shown stays the same.
        const GifColorType c = map->Colors[image.RasterBits[i]];
        colours.push_back({c.Red, c.Green, c.Blue});
    }
    return colours;
}

// The expected counterpart of FrameColors, taken from the source's table and indices. Every index
// must lie inside `table`, since the lookup is not checked.
std::vector<Rgb> Through(const std::vector<Rgb>& table, const Bytes& pixels)
{
    std::vector<Rgb> colours;
    for (const std::uint8_t p : pixels) {
        colours.push_back(table[p]);
    }
    return colours;
}

const std::vector<Rgb> kTwoColors = {{0, 0, 0}, {255, 255, 255}};

// Where the first image's separator lies in `file`.
std::size_t HeadSize(const Bytes& file)
{
    // The head ends before a control extension, so it reaches the separator only in files that
    // have no control in front of the image, as those passed here.
    return ReadGifParts(std::span<const std::uint8_t>(file)).value.head.size();
}

// giflib reading an animation held in memory.
GifHandle DecodeBytes(const Bytes& bytes)
{
    // giflib calls back through a plain function pointer, so the lambda below can capture nothing.
    // The bytes and the reading position travel through UserData instead.
    struct Reader {
        const Bytes* bytes;
        std::size_t at = 0;
    };
    Reader reader{&bytes};
    const auto read = [](GifFileType* gif, GifByteType* into, int wanted) {
        auto* from = static_cast<Reader*>(gif->UserData);
        // Near the end this gives fewer bytes than wanted, or none, and giflib then reports a read
        // error instead of the copy running past the vector.
        const auto count = std::min(static_cast<std::size_t>(wanted), from->bytes->size() - from->at);
        std::copy_n(from->bytes->begin() + static_cast<std::ptrdiff_t>(from->at), count, into);
        from->at += count;
        return static_cast<int>(count);
    };
    int error = 0;
    GifHandle gif(DGifOpen(&reader, read, &error));
    // All reading has to happen before this function returns, because `reader` is a local that
    // giflib holds a pointer to.
    gif = Slurped(std::move(gif), error);
    if (gif) {
        gif->UserData = nullptr; // the reader goes with this call
    }
    return gif;
}

// An image cut off by the end of its file is completed with codes a decoder takes: giflib reads
// every frame of the animation, the cut one showing its own pixels up to the cut and index 0 after.
TEST(GiflibDecode, AFrameCutInsideItsDataIsCompletedAndEveryFrameReads)
{
    // A fixed seed gives the same noise in every run, so a failing size can be tried again.
    std::mt19937 random(11);
    // Tables of 4, 32 and 256 colours: the smallest code size GIF allows, a middle one and the
    // largest.
    for (const std::uint8_t minCodeSize : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{8}}) {
        SCOPED_TRACE(int{minCodeSize});
        const int colours = 1 << minCodeSize;
        std::vector<Rgb> table(static_cast<std::size_t>(colours));
        for (int i = 0; i < colours; ++i) {
            table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 7,
                                                  static_cast<std::uint8_t>(255 - i)};
        }
        ImageOptions image;
        image.width = 40;
        image.height = 30;
        image.minCodeSize = minCodeSize;
        image.pixels.resize(40 * 30);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            // runs and noise, so that codes of many lengths and full tables occur
            image.pixels[i] =
                static_cast<std::uint8_t>(i % 97 < 40 ? (i / 13) % colours : random() % colours);
        }
        const Bytes whole = GifBuilder().screen(40, 30, table).image(image).trailer().bytes();
        // These files have no local table, so the shortest cut ends with the image's descriptor
        // and keeps nothing of what follows it.
        const std::size_t dataStart = HeadSize(whole) + kDescriptorSize;
        TempFolder folder;
        const std::string first = folder.write("whole.gif", whole).string();
        // The longest cut is three bytes short of the whole, without trailer, terminator and the
        // last byte of data. Any longer one would have all its data and leave nothing to complete.
        for (std::size_t size = dataStart; size + 2 < whole.size(); ++size) {
            SCOPED_TRACE(size);
            const std::string cut =
                folder
                    .write("cut.gif", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)))
                    .string();
            Bytes out;
            // The cut file stands between two whole ones, so a completion that ran too far or
            // stopped too soon would also spoil the frame after it.
            const MakeStatus made =
                BuildAnimation({{first, "5"}, {cut, "5"}, {first, "5"}}, Options(false), out);
            ASSERT_TRUE(made.ok()) << made.message;
            // One warning, for the cut file; the two whole ones give none.
            ASSERT_EQ(made.warnings.size(), 1u);
            const GifHandle gif = DecodeBytes(out);
            ASSERT_TRUE(gif);
            ASSERT_EQ(gif->ImageCount, 3);
            const SavedImage& shown = gif->SavedImages[1];
            const Bytes raster(shown.RasterBits, shown.RasterBits + image.pixels.size());
            // The first pixel that departs from the source. Where the source has 0 itself it
            // agrees with the filling, so this may lie somewhat after the cut; if no pixel
            // departs, the range is empty and the check below holds.
            const auto differs = std::mismatch(raster.begin(), raster.end(), image.pixels.begin()).first;
            EXPECT_TRUE(std::all_of(differs, raster.end(), [](std::uint8_t p) { return p == 0; }))
                << "its own pixels up to the cut, then index 0";
            // The frame after the cut one must be whole, which shows that the decoder was still in
            // step when it got there.
            EXPECT_EQ(
                Bytes(gif->SavedImages[2].RasterBits, gif->SavedImages[2].RasterBits + image.pixels.size()),
                image.pixels);
        }
    }
}

// ImageMagick, another decoder of its own design, reads every frame of such an animation too and
// finds nothing to complain of.
TEST(GiflibDecode, ImageMagickReadsEveryFrameAfterACompletedCut)
{
    // `command -v` exits with 0 when the shell finds the program. Without it the test is skipped,
    // not failed.
    if (std::system("command -v identify >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ImageMagick's identify is not installed (scripts/setup.sh installs it)";
    }
    ImageOptions image;
    image.width = 30;
    image.height = 20;
    image.minCodeSize = 3;
    for (int i = 0; i < 600; ++i) {
        // Steps of 7 modulo 8 run through all eight indices, and i / 30 shifts the pattern by one
        // in each row: pixel 31 is (217 + 1) % 8 = 2.
        image.pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / 30) % 8));
    }
    std::vector<Rgb> table(8);
    for (int i = 0; i < 8; ++i) {
        table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(30 * i), 0, 0};
    }
    const Bytes whole = GifBuilder().screen(30, 20, table).image(image).trailer().bytes();
    TempFolder folder;
    const std::string first = folder.write("whole.gif", whole).string();
    const std::string cut =
        folder
            .write("cut.gif",
                   Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)))
            .string();
    const std::filesystem::path out = folder.path() / "out.gif";
    // As in the test with giflib, whole frames stand on both sides of the cut one.
    ASSERT_TRUE(MakeAnimation({{first, "5"}, {cut, "5"}, {first, "5"}}, Options(false), out).ok());
    const std::filesystem::path said = folder.path() / "said.txt";
    // Complaints go to the same file as the listing, so a warning adds a line and breaks the count
    // of three below, even if the exit status is 0.
    const std::string command = "identify " + out.string() + " > " + said.string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(said);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u) << (lines.empty() ? std::string() : lines.back());
    for (std::size_t frame = 0; frame < lines.size(); ++frame) {
        // Position 0 means the line begins with this text: the file, the frame's number in
        // brackets, the format and the size.
        EXPECT_EQ(lines[frame].find(out.string() + "[" + std::to_string(frame) + "] GIF 30x20"), 0u)
            << lines[frame];
    }
}

// The pixels an image lacks may be most of a very large one: runs of zeros of growing length
// cover them in a few codes per thousand pixels.
TEST(GiflibDecode, ALargeImageCutEarlyIsCompletedCompactly)
{
    ImageOptions image;
    image.width = 3000;
    image.height = 2000;
    image.minCodeSize = 2;
    // All ones, so that the image's own pixels can be told from the zeros that fill it up.
    image.pixels.assign(3000 * 2000, 1);
    const Bytes whole = GifBuilder().screen(3000, 2000, kTwoColors).image(image).trailer().bytes();
    // Forty bytes past the head hold the descriptor and only the beginning of the data, so nearly
    // all of the six million pixels are missing.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(HeadSize(whole) + 40));
    TempFolder folder;
    const std::string small = folder.write("small.gif", PlainGif(kTwoColors, std::nullopt)).string();
    const std::string path = folder.write("cut.gif", cut).string();
    Bytes out;
    const MakeStatus made = BuildAnimation({{small, "5"}, {path, "5"}}, Options(false), out);
    ASSERT_TRUE(made.ok()) << made.message;
    // The limit is 65536 bytes for 6,000,000 pixels. Filling with one code per pixel would go far
    // beyond it.
    EXPECT_LT(out.size(), std::size_t{64} << 10);
    const GifHandle gif = DecodeBytes(out);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 2);
    const SavedImage& shown = gif->SavedImages[1];
    const std::size_t pixels = 3000 * 2000;
    const auto ones = static_cast<std::size_t>(std::count(shown.RasterBits, shown.RasterBits + pixels, 1));
    EXPECT_GT(ones, 0u);
    // Counting zeros only from the position `ones` on also checks the order: if a 1 lay further
    // back, the zeros found there would be too few.
    EXPECT_EQ(std::count(shown.RasterBits + ones, shown.RasterBits + pixels, 0),
              static_cast<std::ptrdiff_t>(pixels - ones));
}

TEST(GiflibDecode, EveryFrameShowsItsOwnColorsAndTiming)
{
    TempFolder folder;
    // The two tables share no colour, so a frame shown through the wrong one cannot pass.
    const std::vector<Rgb> warm = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {128, 0, 0}};
    const std::vector<Rgb> cool = {{0, 0, 255}, {0, 255, 255}, {0, 128, 0}, {64, 0, 128}};
    const Bytes pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2, 0, 3, 0, 3};
    const auto a = folder.write("warm.gif", PlainGif(warm, 1, pixels, 4, 4));
    const auto b = folder.write("cool.gif", PlainGif(cool, 2, pixels, 4, 4));
    // No transparent index is given here, unlike for the other two files, so this frame shows what
    // the output puts in when the source names none.
    const auto c = folder.write("warm2.gif", PlainGif(warm, std::nullopt, pixels, 4, 4));
    const auto out = folder.path() / "out.gif";
    const Status result =
        MakeAnimation({{a.string(), "10"}, {b.string(), "300"}, {c.string(), "7"}}, {}, out);
    ASSERT_TRUE(result.ok()) << result.message;

    const GifHandle gif = Decode(out);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(FrameColors(*gif, 0), Through(warm, pixels));
    EXPECT_EQ(FrameColors(*gif, 1), Through(cool, pixels));
    EXPECT_EQ(FrameColors(*gif, 2), Through(warm, pixels));
    EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap, nullptr); // the first file's table needs no copy

    // Delays are in hundredths of a second and come from the frame list, not from the files. The
    // third file names no transparent index, and with default options index 0 is used.
    const int delays[] = {10, 300, 7};
    const int indices[] = {1, 2, 0};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        GraphicsControlBlock control;
        // Fails when a frame has no control extension. It must stop the test, because `control`
        // would then be read without having been set.
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), frame, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, delays[frame]);
        EXPECT_EQ(control.TransparentColor, indices[frame]);
        EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
    }
}

TEST(GiflibDecode, LargeFramesKeepEveryPixel)
{
    TempFolder folder;
    std::vector<Rgb> table(256);
    for (int i = 0; i < 256; ++i) {
        // Red alone differs in every entry, so a pixel with a wrong index cannot show the right
        // colour.
        table[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                    static_cast<std::uint8_t>(i / 2)};
    }
    std::mt19937 random(7);
    Bytes noisy(120 * 90);
    for (auto& p : noisy) {
        // The cast keeps the low eight bits, so every value from 0 to 255 can occur and all of
        // them lie inside the 256-entry table.
        p = static_cast<std::uint8_t>(random());
    }
    ImageOptions image;
    image.width = 120;
    image.height = 90;
    // Noise hardly compresses: 10,800 pixels take many sub-blocks and more codes than the 4096 a
    // GIF code table can hold, so the data passes through a full table.
    image.pixels = noisy;
    image.minCodeSize = 8;
    const Bytes file = GifBuilder().screen(120, 90, table).control(0, 0, 0).image(image).trailer().bytes();
    const auto a = folder.write("noise.gif", file);
    const auto out = folder.path() / "out.gif";
    const MakeOptions opaque = Options(false);
    ASSERT_TRUE(MakeAnimation({{a.string(), "1"}, {a.string(), "2"}}, opaque, out).ok());

    const GifHandle gif = Decode(out);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 2);
    // The second frame is the one to look at, as its data is written behind that of another.
    EXPECT_EQ(FrameColors(*gif, 1), Through(table, noisy));
}

TEST(GiflibDecode, FramesBeyondTheFirstScreenAreReadWhole)
{
    TempFolder folder;
    const std::vector<Rgb> table = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const Bytes small = {0, 1, 2, 3};
    Bytes large(6 * 5);
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<std::uint8_t>(i % 4);
    }
    const auto a = folder.write("small.gif", PlainGif(table, 1, small, 2, 2));
    const auto b = folder.write("large.gif", PlainGif(table, std::nullopt, large, 6, 5));
    ImageOptions placed;
    // Placed at 5, 6 with a size of 2x2, this image reaches to column 7 and row 8, beyond its own
    // 2x2 screen and beyond the 6x5 image too.
    placed.left = 5;
    placed.top = 6;
    placed.pixels = small;
    const auto c =
        folder.write("placed.gif", GifBuilder().screen(2, 2, table).image(placed).trailer().bytes());
    for (const bool toStream : {false, true}) {
        SCOPED_TRACE(toStream ? "through a FIFO" : "through a temporary file");
        const auto out = folder.path() / "out.gif";
        const std::vector<FrameEntry> frames = {{a.string(), "10"}, {b.string(), "10"}, {c.string(), "10"}};
        Bytes expected;
        // The animation built in memory is the yardstick: both ways of writing must give exactly
        // these bytes.
        ASSERT_TRUE(BuildAnimation(frames, {}, expected).ok());
        Status result;
        if (toStream) {
            // a FIFO cannot be written over: the screen comes from a first pass
            std::filesystem::remove(out);
            ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
            // Opening a FIFO for writing waits until someone opens it for reading, so writer and
            // reader need a thread each. On a single thread MakeAnimation would wait for ever.
            std::thread writer([&] { result = MakeAnimation(frames, {}, out); });
            std::ifstream in(out, std::ios::binary);
            // Reads until the end of the file, which a FIFO reports once the writer has closed it.
            const Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // `result` is set on the other thread, so it may be looked at only after the join.
            writer.join();
            // The FIFO has to go before a regular file can take its name; writing to it now would
            // wait for a reader that does not come.
            std::filesystem::remove(out);
            folder.write("out.gif", got); // what the reader got, for giflib to open
        } else {
            result = MakeAnimation(frames, {}, out);
        }
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(ReadBytes(out), expected);

        const GifHandle gif = Decode(out); // giflib refuses an image not confined to the screen
        ASSERT_TRUE(gif);
        // The widest reach of the three: 2, 6 and 5 + 2 = 7. The height below is the largest of 2,
        // 5 and 6 + 2 = 8.
        EXPECT_EQ(gif->SWidth, 7);
        EXPECT_EQ(gif->SHeight, 8);
        ASSERT_EQ(gif->ImageCount, 3);
        EXPECT_EQ(FrameColors(*gif, 0), Through(table, small));
        EXPECT_EQ(FrameColors(*gif, 1), Through(table, large));
        EXPECT_EQ(FrameColors(*gif, 2), Through(table, small));
        // The screen grows to hold the image; the image itself is not moved.
        EXPECT_EQ(gif->SavedImages[2].ImageDesc.Left, 5);
        EXPECT_EQ(gif->SavedImages[2].ImageDesc.Top, 6);
    }
}

// Some decoders look the background colour up in the table of each frame they restore to the
// background and fail when the index lies beyond it.
TEST(GiflibDecode, EveryColorTableHoldsTheBackgroundIndexAndColorsStay)
{
    TempFolder folder;
    std::vector<Rgb> wide(256);
    for (int i = 0; i < 256; ++i) {
        wide[i] = {static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i)};
    }
    const std::vector<Rgb> other = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    const std::vector<Rgb> two = {{1, 2, 3}, {4, 5, 6}};
    const Bytes pixels = {0, 1, 1, 0};
    // Takes the file by value, so the caller's bytes stay as they are. Offset 11 comes after 6
    // bytes of signature, 2 of width, 2 of height and 1 of flags.
    const auto withBackground = [](Bytes file, std::uint8_t background) {
        file[11] = background; // the logical screen descriptor's background colour index
        return file;
    };
    ImageOptions local;
    local.localTable = two;
    local.pixels = pixels;
    const auto wide200 =
        folder.write("wide200.gif", withBackground(PlainGif(wide, std::nullopt, pixels), 200));
    const auto narrow200 =
        folder.write("narrow200.gif", withBackground(PlainGif(other, std::nullopt, pixels), 200));
    const auto narrow3 =
        folder.write("narrow3.gif", withBackground(PlainGif(other, std::nullopt, pixels), 3));
    const auto otherTable = folder.write("other.gif", PlainGif(other, 1, pixels));
    const auto ownTable =
        folder.write("local.gif", GifBuilder().screen(2, 2, wide).image(local).trailer().bytes());
    // `globalColors` and `localColors` count entries after padding, while `shown` has the colours
    // the pixels must keep in spite of it.
    struct Case {
        const char* name;
        std::vector<std::filesystem::path> files;
        int globalColors;
        std::vector<int> localColors; // per frame, 0 for none
        std::vector<std::vector<Rgb>> shown;
    };
    const auto wideShown = Through(wide, pixels);
    const auto otherShown = Through(other, pixels);
    const auto twoShown = Through(two, pixels);
    // Table sizes are powers of two, so index 200 needs 256 entries, as 128 would be too few, and
    // index 3 needs 4. A frame whose table equals the first file's uses the global one and has 0
    // local colours. The rest bring their own, padded if too small: with index 200 the two-colour
    // table grows to 256, with index 3 to 4.
    const std::vector<Case> cases = {
        {"LaterTablesGrow",
         {wide200, otherTable, ownTable},
         256,
         {0, 256, 256},
         {wideShown, otherShown, twoShown}},
        {"FirstTableGrows",
         {narrow200, narrow200, ownTable},
         256,
         {0, 0, 256},
         {otherShown, otherShown, twoShown}},
        {"IndexWithinEveryTable",
         {narrow3, otherTable, ownTable},
         4,
         {0, 0, 4},
         {otherShown, otherShown, twoShown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FrameEntry> frames;
        for (const auto& file : c.files) {
            frames.push_back({file.string(), "10"});
        }
        const auto out = folder.path() / "out.gif";
        const Status result = MakeAnimation(frames, AsDeclared(), out);
        ASSERT_TRUE(result.ok()) << result.message;
        const GifHandle gif = Decode(out);
        ASSERT_TRUE(gif);
        ASSERT_EQ(gif->ImageCount, static_cast<int>(c.files.size()));
        // The check must stop the test, as the next line reads through this pointer.
        ASSERT_NE(gif->SColorMap, nullptr);
        EXPECT_EQ(gif->SColorMap->ColorCount, c.globalColors);
        for (int frame = 0; frame < gif->ImageCount; ++frame) {
            SCOPED_TRACE(frame);
            const ColorMapObject* map = gif->SavedImages[frame].ImageDesc.ColorMap;
            EXPECT_EQ(map != nullptr ? map->ColorCount : 0, c.localColors[frame]);
            // The entries added to a table must come after its own, or the pixels would change
            // colour.
            EXPECT_EQ(FrameColors(*gif, frame), c.shown[frame]);
        }
    }
}

// A first file that is itself an animation brings its own loop count, which would stop the
// output after that many plays. Its head also shrinks by that block and grows by the padding of
// its table, while a larger later frame grows the screen: a temporary file patched at the end
// and a FIFO written after a first pass give the same bytes.
TEST(GiflibDecode, OnlyTheOutputsOwnLoopingBlockRemains)
{
    TempFolder folder;
    const std::vector<Rgb> table = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    Bytes plain = PlainGif(table, std::nullopt);
    plain[11] = 200; // a background index beyond the 4-colour table
    const Bytes head = ReadGifParts(std::span<const std::uint8_t>(plain)).value.head;
    // After the eleven bytes of the name comes a sub-block of three: 01, then the loop count with
    // its low byte first, here 2.
    const Bytes netscape = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                            'E',  '2',  '.',  '0', 0x03, 0x01, 0x02, 0x00, 0x00};
    // The block goes right behind the global table and before the image, where it belongs to the
    // first file's head and would be carried into the output unless taken out.
    const Bytes looped = Concat(
        {head, netscape, Bytes(plain.begin() + static_cast<std::ptrdiff_t>(head.size()), plain.end())});
    // Thirty pixels, all of index 2. Braces instead of parentheses would make a list of two bytes.
    const Bytes large(6 * 5, 2);
    const auto a = folder.write("looped.gif", looped);
    const auto b = folder.write("large.gif", PlainGif(table, std::nullopt, large, 6, 5));
    const std::vector<FrameEntry> frames = {{a.string(), "10"}, {b.string(), "10"}};
    Bytes expected;
    ASSERT_TRUE(BuildAnimation(frames, AsDeclared(), expected).ok());
    for (const bool toStream : {false, true}) {
        SCOPED_TRACE(toStream ? "through a FIFO" : "through a temporary file");
        const auto out = folder.path() / "out.gif";
        Status result;
        if (toStream) {
            std::filesystem::remove(out);
            ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
            // A thread of its own for the same reason as above: opening either end of a FIFO waits
            // for the other.
            std::thread writer([&] { result = MakeAnimation(frames, AsDeclared(), out); });
            std::ifstream in(out, std::ios::binary);
            const Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            writer.join();
            std::filesystem::remove(out);
            folder.write("out.gif", got);
        } else {
            result = MakeAnimation(frames, AsDeclared(), out);
        }
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(ReadBytes(out), expected);

        const GifHandle gif = Decode(out);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->SWidth, 6);
        EXPECT_EQ(gif->SHeight, 5);
        ASSERT_NE(gif->SColorMap, nullptr);
        // The first file has four colours but background index 200, so its table is padded to the
        // next power of two above 200.
        EXPECT_EQ(gif->SColorMap->ColorCount, 256);
        ASSERT_EQ(gif->ImageCount, 2);
        EXPECT_EQ(FrameColors(*gif, 0), Through(table, {0, 1, 1, 0}));
        EXPECT_EQ(FrameColors(*gif, 1), Through(table, large));
        std::vector<Bytes> applications; // each application block with the sub-blocks after it
        for (int frame = 0; frame < gif->ImageCount; ++frame) {
            const SavedImage& image = gif->SavedImages[frame];
            // giflib attaches extensions to the image that comes after them, so a looping block
            // left in the head or added to it shows up with frame 0.
            for (int i = 0; i < image.ExtensionBlockCount; ++i) {
                const ExtensionBlock& block = image.ExtensionBlocks[i];
                const Bytes bytes(block.Bytes, block.Bytes + block.ByteCount);
                // giflib gives the application's name as one block and each sub-block after it as
                // a continuation; they are joined here so that name and loop count can be compared
                // together.
                if (block.Function == APPLICATION_EXT_FUNC_CODE) {
                    applications.push_back(bytes);
                } else if (block.Function == CONTINUE_EXT_FUNC_CODE && !applications.empty()) {
                    applications.back().insert(applications.back().end(), bytes.begin(), bytes.end());
                }
            }
        }
        const Bytes loopForEver = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x01, 0x00, 0x00};
        // Comparing the whole list checks the number too: one block, with the count 0 that means
        // for ever. The first file's count of 2 would show up as a second entry or as different
        // bytes.
        EXPECT_EQ(applications, std::vector<Bytes>{loopForEver});
    }
}

// An animated input's later images carry control extensions of their own; with transparency off
// none of the images giflib finds has a transparent colour, and the later ones keep their delays.
TEST(GiflibDecode, WithoutTransparencyNoImageOfAnAnimatedInputKeepsOne)
{
    TempFolder folder;
    const std::vector<Rgb> table = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    GifBuilder animated;
    animated.screen(2, 2, table);
    for (const std::uint16_t delay : {std::uint16_t{10}, std::uint16_t{20}, std::uint16_t{30}}) {
        // 0x09 is disposal 2 with the transparency flag set, and 3 is the transparent index, so
        // all three images ask for transparency.
        animated.control(0x09, delay, 3).image({});
    }
    const auto a = folder.write("a.gif", PlainGif(table, 1));
    const auto b = folder.write("anim.gif", animated.trailer().bytes());
    const auto out = folder.path() / "out.gif";
    const Status made = MakeAnimation({{a.string(), "5"}, {b.string(), "6"}}, Options(false), out);
    ASSERT_TRUE(made.ok()) << made.message;
    const GifHandle gif = Decode(out);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 4);
    // The frame list sets the delay of the animated file's first image, 6 in place of its own 10.
    // The later two keep the 20 and 30 from their own controls.
    const int delays[] = {5, 6, 20, 30};
    for (int frame = 0; frame < gif->ImageCount; ++frame) {
        SCOPED_TRACE(frame);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), frame, &control), GIF_OK);
        // giflib reports this value when a control's transparency flag is clear, whatever index
        // byte the control holds.
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        EXPECT_EQ(control.DelayTime, delays[frame]);
    }
}

} // namespace
} // namespace loopsmith::test
