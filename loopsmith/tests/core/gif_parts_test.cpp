// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_parts.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Red is index 0 and blue index 1. Two entries are the fewest a GIF colour table can hold, so a
// header with this table is 6 bytes of signature, 7 of screen descriptor and 6 of colours, 19 in
// all.
const std::vector<Rgb> kTwoColors = {{255, 0, 0}, {0, 0, 255}};

// Everything up to the first block, with the height fixed at 2. Tests use the same bytes both to
// build a file and as the head they expect back; an empty `table` gives a header without a global
// table.
Bytes Header(std::string_view signature = "GIF89a", std::uint16_t width = 2,
             const std::vector<Rgb>& table = kTwoColors)
{
    return GifBuilder(signature).screen(width, 2, table).bytes();
}

// The empty signature keeps the builder from putting a header in front, so the block can be joined
// at any place in a file. Bit 0 of `flags` is the transparency flag, and the delay is fixed at 10.
Bytes Control(std::uint8_t flags, std::uint8_t index)
{
    return GifBuilder("").control(flags, 10, index).bytes();
}

// One whole image block from its 0x2C separator on: descriptor, the local table if `options` has
// one, code size and data sub-blocks. By default it lies at the top left corner and has no local
// table.
Bytes Image(ImageOptions options = {})
{
    return GifBuilder("").image(options).bytes();
}

// A comment extension stands for any block that is neither a control nor an image. "x" takes five
// bytes: 21 FE 01 78 00.
Bytes Comment(std::string_view text)
{
    return GifBuilder("").comment(text).bytes();
}

// Image data with a 0x00 0x3B pair inside a sub-block, and a sub-block of 59 (0x3B) bytes
// after one that ends in 0x00.
Bytes ImageWithZeroSemicolon()
{
    ImageOptions options;
    // Sub-blocks of 4 and 3 bytes, then the length 59 of a third. The 00 3B pair lies inside the
    // first, and the 00 that ends the second is followed by a length that looks like a trailer.
    const std::uint8_t start[] = {4, 0x8C, 0x00, 0x3B, 0x05, 3, 0x11, 0x22, 0x00, 59};
    Bytes data(sizeof start + 59 + 1, 0x3B); // then 59 bytes of 0x3B and the terminator
    std::copy(std::begin(start), std::end(start), data.begin());
    // A zero length ends the data. With 0x3B left here, the reader would take it for one more
    // sub-block of 59 bytes and run on into whatever follows the image.
    data.back() = 0;
    // These bytes are not meant as pixels: the case is about stepping from length to length, not
    // about the codes inside.
    options.afterCodeSize = data;
    return Image(options);
}

const Bytes kTrailerByte = {0x3B};

// A file with the pieces expected from it. The head ends before the last control in front of the
// first image, or before that image if there is none; the body runs from the image's separator to
// the trailer, which belongs to neither.
struct SplitCase {
    const char* name;
    Bytes file;
    Bytes head;
    Bytes body;
    // Empty when no full control stands before the first image. A control with its transparency
    // flag clear still gives its index.
    std::optional<std::uint8_t> index;
};

// Expected pieces are put together from the very blocks that make up the file, so each comparison
// is exact to the byte and no offsets have to be counted by hand.
std::vector<SplitCase> SplitCases()
{
    const Bytes header = Header();
    const Bytes image = Image();
    ImageOptions atThree;
    // The descriptor then starts 2C 03 00, so a reader searching for the pair 2C 00 would miss
    // this separator.
    atThree.left = 3;
    ImageOptions withLocal;
    // A local table lies between the descriptor and the code size. A reader that did not step over
    // it would take colour bytes for sub-block lengths.
    withLocal.localTable = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // a table holding both marker pairs: 21 F9 | 04 2C 00 | ...
    const Bytes trickyHeader = Header("GIF89a", 2, {{0x00, 0x21, 0xF9}, {0x04, 0x2C, 0x00}});
    const Bytes wide = Header("GIF89a", 44); // width 44 = 0x2C 0x00 in the screen descriptor
    const Bytes second = Image(atThree);
    // Only the last control before the first image leaves the head: in LastControlWins the earlier
    // one stays there while the index 9 comes from the later. ShortControl announces 2 bytes
    // instead of 4, so it gives no index, yet it is left out of the head like a full one. Once the
    // first image is found, a trailer, a byte that starts no block or the end of the file closes
    // the body, and none of these is an error.
    return {
        {"PlainWithControl", Concat({header, Control(0x01, 1), image, kTrailerByte}), header, image, 1},
        {"PlainWithoutControl", Concat({header, image, kTrailerByte}), header, image, std::nullopt},
        {"FlagClearStillGivesIndex", Concat({header, Control(0x00, 7), image, kTrailerByte}), header, image,
         7},
        {"Gif87aKeepsSignature", Concat({Header("GIF87a"), image, kTrailerByte}), Header("GIF87a"), image,
         std::nullopt},
        {"ExtensionBeforeControlStaysInHead",
         Concat({header, Comment("hi"), Control(0x01, 1), image, kTrailerByte}),
         Concat({header, Comment("hi")}), image, 1},
        {"BytesBetweenControlAndImageDropped",
         Concat({header, Control(0x01, 1), Comment("dropped"), image, kTrailerByte}), header, image, 1},
        {"LastControlWins", Concat({header, Control(0x01, 1), Control(0x01, 9), image, kTrailerByte}),
         Concat({header, Control(0x01, 1)}), image, 9},
        {"ZeroSemicolonInsideImageData", Concat({header, ImageWithZeroSemicolon(), kTrailerByte}), header,
         ImageWithZeroSemicolon(), std::nullopt},
        {"Width44InScreenDescriptor", Concat({wide, Control(0x01, 1), image, kTrailerByte}), wide, image, 1},
        {"MarkerPairsInColorTable", Concat({trickyHeader, Control(0x01, 0), image, kTrailerByte}),
         trickyHeader, image, 0},
        {"ImageAtLeftPositionThree", Concat({header, Image(atThree), kTrailerByte}), header, Image(atThree),
         std::nullopt},
        {"LocalTableInBody", Concat({header, Image(withLocal), kTrailerByte}), header, Image(withLocal),
         std::nullopt},
        {"AnimatedSourceBodyRunsOverEveryFrame",
         Concat({header, Control(0x01, 1), image, Control(0x01, 2), second, kTrailerByte}), header,
         Concat({image, Control(0x01, 2), second}), 1},
        {"NoTrailerGivesRestOfFile", Concat({header, image}), header, image, std::nullopt},
        {"StrayByteEndsBody", Concat({header, image, Bytes{0x00, 0x3B}}), header, image, std::nullopt},
        {"BytesAfterTrailerIgnored", Concat({header, image, kTrailerByte, image}), header, image,
         std::nullopt},
        {"NoGlobalTable", Concat({Header("GIF89a", 2, {}), image, kTrailerByte}), Header("GIF89a", 2, {}),
         image, std::nullopt},
        {"ShortControlGivesNoIndex",
         Concat({header, Bytes{0x21, 0xF9, 0x02, 0x01, 0x00, 0x00}, image, kTrailerByte}), header, image,
         std::nullopt},
    };
}

TEST(GifParts, SplitsByBlockStructure)
{
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.name);
        const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(c.file));
        ASSERT_TRUE(result.ok()) << describe(result.code);
        EXPECT_EQ(result.value.head, c.head);
        EXPECT_EQ(result.value.body, c.body);
        EXPECT_EQ(result.value.transparentIndex, c.index);
        // Holds for the files without a trailer and with a stray byte too: the field tells of
        // image data cut inside a sub-block, not of a missing trailer.
        EXPECT_FALSE(result.value.endsEarly);
    }
}

// The flag is reported apart from the index, since a control can name an index and still declare
// it unused.
TEST(GifParts, ReportsTheLastControlsTransparencyFlag)
{
    const Bytes header = Header();
    const Bytes image = Image();
    struct Case {
        const char* name;
        Bytes beforeImage;
        bool flag;
    };
    // 0x09 is disposal 2 shifted left by two (0x08) plus the flag (0x01), and 0x08 is the same
    // disposal without the flag. The short control has bit 0 set in its first byte, but as it is
    // not a full control the flag stays false.
    const std::vector<Case> cases = {
        {"FlagSet", Control(0x01, 1), true},
        {"FlagSetWithDisposal", Control(0x09, 1), true},
        {"FlagClear", Control(0x08, 1), false},
        {"NoControl", {}, false},
        {"LastControlClearsIt", Concat({Control(0x01, 1), Control(0x00, 1)}), false},
        {"ShortControl", Bytes{0x21, 0xF9, 0x02, 0x01, 0x00, 0x00}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = Concat({header, c.beforeImage, image, kTrailerByte});
        const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(file));
        ASSERT_TRUE(result.ok()) << describe(result.code);
        EXPECT_EQ(result.value.transparentFlag, c.flag);
    }
}

TEST(GifParts, ReportsGlobalTableAndEveryImage)
{
    const Bytes header = GifBuilder().screen(2, 2, kTwoColors, true).bytes();
    const Bytes first = Image();
    const Bytes file = Concat({header, first, Comment("x"), Image(), kTrailerByte});
    const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(file));
    ASSERT_TRUE(result.ok());
    // 0xF8 is 0x80 for a global table, 0x70 for the colour resolution, 0x08 for a sorted table and
    // a size field of 0, which means 2 colours.
    EXPECT_EQ(result.value.screenFlags, 0xF8);
    // The table follows the fixed-size header directly, so `globalTableBytes` is all that is
    // needed to cut it out of the head: 6 bytes for two colours.
    EXPECT_EQ(Bytes(result.value.head.begin() + kHeaderSize,
                    result.value.head.begin() + kHeaderSize + result.value.globalTableBytes),
              TableBytes(kTwoColors));
    // Offsets count from the start of the body, not of the file, so the first image is at 0. The
    // second lies past the first image and the five bytes of the comment.
    EXPECT_EQ(result.value.images, (std::vector<std::size_t>{0, first.size() + Comment("x").size()}));
}

// The body and its closing, put after `header` and before a trailer, read as whole blocks.
void ExpectWholeBlocks(const Bytes& header, const GifParts& parts)
{
    // `closing` has to follow the body directly, because it takes the place of the cut sub-block
    // that the body leaves out.
    const Bytes mended = Concat({header, parts.body, parts.closing, kTrailerByte});
    const Result<GifLayout> layout = ReadGifLayout(mended);
    ASSERT_TRUE(layout.ok()) << layout.message;
    EXPECT_FALSE(layout.value.endsEarly);
    // Nothing but the trailer may be left over. If a length in `closing` were wrong, the walk
    // would swallow the trailer as data or stop before it, and this offset would differ.
    EXPECT_EQ(layout.value.bodyEnd, mended.size() - 1);
}

TEST(GifParts, DataCutShortGivesRestOfFileAndSaysSo)
{
    const Bytes header = Header();
    ImageOptions options;
    options.afterCodeSize = Bytes{200, 1, 2, 3}; // announces 200 bytes, holds 3
    const Bytes file = Concat({header, Image(options)});
    const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(file));
    // A cut inside image data is no failure, unlike a cut inside a header, table, extension or
    // descriptor: what was read is still given, and `endsEarly` tells the caller.
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value.endsEarly);
    // the image up to its cut sub-block as it was, then that sub-block written again, completed
    EXPECT_EQ(result.value.body,
              Bytes(file.begin() + static_cast<std::ptrdiff_t>(header.size()), file.end() - 4));
    ExpectWholeBlocks(header, result.value);
}

struct FailCase {
    const char* name;
    Bytes file;
    ErrorCode error;
};

TEST(GifParts, MalformedFilesFailWithTheirOwnError)
{
    const Bytes header = Header();
    Bytes bigTable = Header("GIF89a", 2, std::vector<Rgb>(256));
    // 256 colours take 768 bytes; dropping one leaves the table a single byte short of what the
    // header announces.
    bigTable.resize(bigTable.size() - 1);
    Bytes cutDescriptor = Concat({header, Image()});
    // Six of the descriptor's ten bytes remain, separator included.
    cutDescriptor.resize(header.size() + 6);
    ImageOptions withLocal;
    withLocal.localTable = kTwoColors;
    Bytes cutLocal = Concat({header, Image(withLocal)});
    // The ten bytes of the descriptor and two of the local table's six remain.
    cutLocal.resize(header.size() + 12);
    // The signature is judged before the length: three bytes that start with 0x2C are NotGif,
    // while eight bytes with a good signature are Truncated. An image behind a trailer or a stray
    // byte does not count, so those files have no image. ExtensionCut announces five bytes and
    // holds one.
    const std::vector<FailCase> cases = {
        {"Empty", {}, ErrorCode::NotGif},
        {"OtherSignature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 0}, ErrorCode::NotGif},
        {"SeparatorFirst", {0x2C, 0x00, 0x00}, ErrorCode::NotGif},
        {"HeaderCut", {'G', 'I', 'F', '8', '9', 'a', 2, 0}, ErrorCode::Truncated},
        {"GlobalTableCut", bigTable, ErrorCode::Truncated},
        {"OnlyHeader", header, ErrorCode::NoImage},
        {"TrailerBeforeImage", Concat({header, kTrailerByte, Image()}), ErrorCode::NoImage},
        {"StrayByteBeforeImage", Concat({header, Bytes{0x00}, Image()}), ErrorCode::NoImage},
        {"ExtensionCut", Concat({header, Bytes{0x21, 0xFE, 0x05, 'a'}}), ErrorCode::Truncated},
        {"ControlCutAtLabel", Concat({header, Bytes{0x21}}), ErrorCode::Truncated},
        {"DescriptorCut", cutDescriptor, ErrorCode::Truncated},
        {"LocalTableCut", cutLocal, ErrorCode::Truncated},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(c.file));
        EXPECT_EQ(result.code, c.error) << describe(result.code);
        // A failure leaves both pieces empty, so nothing half read can be taken for a result.
        EXPECT_TRUE(result.value.head.empty());
        EXPECT_TRUE(result.value.body.empty());
    }
}

TEST(GifParts, AByteThatStartsNoBlockBeforeTheImageIsNamedWithItsOffset)
{
    const Bytes header = Header();
    struct Case {
        const char* name;
        Bytes file;
        std::string message;
    };
    // The extension 21 FE 01 61 00 takes five bytes, so the stray 0x00 after it is at the header's
    // size plus 5. A trailer or the end of the file is a proper place to stop, so there the
    // message names no byte.
    const std::vector<Case> cases = {
        {"RightAfterTheHeader", Concat({header, Bytes{0x65}, Image()}),
         "no image in the file: byte 0x65 at offset " + std::to_string(header.size()) + " starts no block"},
        {"AfterAnExtension", Concat({header, Bytes{0x21, 0xFE, 0x01, 'a', 0x00, 0x00}, Image()}),
         "no image in the file: byte 0x00 at offset " + std::to_string(header.size() + 5) +
             " starts no block"},
        {"TheTrailer", Concat({header, kTrailerByte}), "no image in the file"},
        {"TheEnd", header, "no image in the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(c.file));
        EXPECT_EQ(result.code, ErrorCode::NoImage);
        EXPECT_EQ(result.message, c.message);
    }
}

// Make reads a file only as far as GifLayoutNeedsMore asks: whatever prefix it stops at must
// give the very layout, or failure, that the whole file gives.
TEST(GifParts, APrefixThatNeedsNoMoreGivesWhatTheWholeFileGives)
{
    const Bytes header = Header();
    const Bytes junk(300, 0x00);
    Bytes cut = Concat({header, Image()});
    // Takes off the terminator and the last byte of data, so the last sub-block is shorter than
    // its length says.
    cut.resize(cut.size() - 2);
    struct Case {
        const char* name;
        Bytes file;
        bool stopsBeforeTheEnd; // some prefix short of the whole file needs no more
    };
    // The animated file ends in its trailer, and until that is seen another image could follow, so
    // no shorter prefix will do. The cut file leaves every prefix waiting for more data. In the
    // others a trailer, stray byte or wrong signature settles the matter before the junk is read.
    const std::vector<Case> cases = {
        {"JunkAfterTheTrailer", Concat({header, Control(0x01, 1), Image(), kTrailerByte, junk}), true},
        {"Animated", Concat({header, Image(), Comment("x"), Control(0x00, 0), Image(), kTrailerByte}), false},
        {"StrayByteAfterTheImage", Concat({header, Image(), Bytes{0x00}, junk}), true},
        {"StrayByteBeforeTheImage", Concat({header, Bytes{0x65}, Image(), junk}), true},
        {"NoSignature", Concat({Bytes{'P', 'K'}, junk}), true},
        {"CutInsideTheImage", cut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<GifLayout> whole = ReadGifLayout(c.file);
        bool stopped = false;
        for (std::size_t size = 0; size <= c.file.size(); ++size) {
            const auto prefix = std::span<const std::uint8_t>(c.file).first(size);
            // A prefix that asks for more promises nothing about its layout, so there is nothing
            // to compare.
            if (GifLayoutNeedsMore(prefix)) {
                continue;
            }
            SCOPED_TRACE(size);
            stopped = stopped || size < c.file.size();
            const Result<GifLayout> part = ReadGifLayout(prefix);
            EXPECT_EQ(part.code, whole.code);
            EXPECT_EQ(part.message, whole.message);
            EXPECT_EQ(part.value.headEnd, whole.value.headEnd);
            EXPECT_EQ(part.value.bodyEnd, whole.value.bodyEnd);
            EXPECT_EQ(part.value.images, whole.value.images);
            EXPECT_EQ(part.value.closing, whole.value.closing);
        }
        // Without this check the test would also pass if GifLayoutNeedsMore asked for more every
        // time, as the comparisons above would then be skipped.
        EXPECT_EQ(stopped, c.stopsBeforeTheEnd);
    }
}

TEST(GifParts, ErrorsReadDistinctly)
{
    EXPECT_EQ(describe(ErrorCode::NotGif), "not a GIF file");
    EXPECT_EQ(describe(ErrorCode::Truncated), "truncated");
    const std::vector<ErrorCode> errors = {ErrorCode::CannotRead, ErrorCode::NotGif, ErrorCode::Truncated,
                                           ErrorCode::NoImage};
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // Starting at i + 1 takes each pair once and no code with itself: six pairs for four
        // codes.
        for (std::size_t j = i + 1; j < errors.size(); ++j) {
            EXPECT_NE(describe(errors[i]), describe(errors[j]));
        }
    }
}

// Every cut of an animated file either fails or gives pieces of the cut itself; ASan sees any
// read past the exact-size copy.
TEST(GifParts, RunsOfFullSubBlocksEndAtTheirTerminator)
{
    // image data of k full sub-blocks and a shorter last one, so that the image ends anywhere
    // around the runs of four full ones that are skipped at once, also right before the trailer
    for (std::size_t full = 0; full <= 9; ++full) {
        // 0 ends the data on a full sub-block, 1 adds the shortest possible one after it and 254
        // the longest that is not full.
        for (const std::size_t rest : {std::size_t{0}, std::size_t{1}, std::size_t{254}}) {
            SCOPED_TRACE(std::to_string(full) + " full sub-blocks and " + std::to_string(rest));
            ImageOptions data;
            // For example, 4 full and a rest of 1 make 1021 bytes: four sub-blocks of 255, one of
            // 1, then the terminator.
            data.afterCodeSize = SubBlocks(Bytes(full * 255 + rest, 0x55));
            const Bytes image = Image(data);
            // The second image shows whether the first ended in the right place: a wrong end would
            // move or lose its offset.
            const Bytes file = Concat({Header(), image, image, kTrailerByte});
            const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(file));
            ASSERT_TRUE(result.ok()) << result.message;
            EXPECT_EQ(result.value.images, (std::vector<std::size_t>{0, image.size()}));
            EXPECT_EQ(result.value.body, Concat({image, image}));
            EXPECT_FALSE(result.value.endsEarly);

            // With no data byte to cut, the third byte from the end would be the code size, which
            // is a different kind of cut.
            if (full + rest == 0) {
                continue;
            }
            // the last data byte, terminator and trailer cut off: the body keeps what comes
            // before the sub-block it completes, and everything then reads as whole blocks
            const Bytes cut(file.begin(), file.end() - 3);
            const Result<GifParts> closed = ReadGifParts(std::span<const std::uint8_t>(cut));
            ASSERT_TRUE(closed.ok()) << closed.message;
            EXPECT_TRUE(closed.value.endsEarly);
            const Bytes both = Concat({image, image});
            // std::equal reads as many bytes from `both` as the body has, so a longer body must
            // stop the test first.
            ASSERT_LE(closed.value.body.size(), both.size());
            EXPECT_TRUE(std::equal(closed.value.body.begin(), closed.value.body.end(), both.begin()));
            ExpectWholeBlocks(Header(), closed.value);
        }
    }
}

TEST(GifParts, EveryPrefixStaysInsideTheBuffer)
{
    ImageOptions local;
    local.localTable = kTwoColors;
    local.pixels = {1, 0, 0, 1};
    // Holds an extension, controls, a plain image and one with a local table, so that the cuts
    // fall inside each of these kinds of block.
    const Bytes file = Concat(
        {Header(), Comment("c"), Control(0x01, 1), Image(), Control(0x01, 0), Image(local), kTrailerByte});
    for (std::size_t n = 0; n <= file.size(); ++n) {
        SCOPED_TRACE(n);
        // A copy of exactly n bytes. With a view into the whole file, a read past n would land in
        // valid memory and go unnoticed.
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(prefix));
        if (!result.ok()) {
            continue;
        }
        // Not equal, because controls left out of the head, the trailer and a cut sub-block are in
        // neither piece.
        EXPECT_LE(result.value.head.size() + result.value.body.size(), n);
        // Must stop the test, since front() of an empty vector is undefined.
        ASSERT_FALSE(result.value.body.empty());
        EXPECT_EQ(result.value.body.front(), 0x2C);
        EXPECT_TRUE(std::equal(result.value.head.begin(), result.value.head.end(), prefix.begin()));
    }
}

TEST(GifParts, ReadsFromFileOrSaysWhyNot)
{
    TempFolder folder;
    const Bytes gif = PlainGif(kTwoColors, 1);
    const Result<GifParts> fromFile = ReadGifParts(folder.write("a.gif", gif));
    ASSERT_TRUE(fromFile.ok());
    EXPECT_EQ(fromFile.value.transparentIndex, 1);

    const Result<GifParts> missing = ReadGifParts(folder.path() / "missing.gif");
    EXPECT_EQ(missing.code, ErrorCode::CannotRead);
    // The message carries the system's own reason, not just the general text for the code.
    EXPECT_NE(missing.message.find("No such file"), std::string::npos) << missing.message;
    // A folder exists but cannot be read as a file. It must not pass for an empty file, which
    // would give NotGif.
    EXPECT_EQ(ReadGifParts(folder.path()).code, ErrorCode::CannotRead);
}

} // namespace
} // namespace loopsmith::test
