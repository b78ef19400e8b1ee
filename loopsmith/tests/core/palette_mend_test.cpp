// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/palette_mend.h"

#include <gtest/gtest.h>

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// The body of split parts written with its own global table inserted, without a background index.
Bytes BodyWithOwnTable(const GifParts& parts)
{
    // The table is read straight out of the head, where it follows the header's kHeaderSize bytes.
    // The span only points into parts.head, so parts has to outlive the write. With
    // globalTableBytes at 0 the span is empty.
    Bytes out;
    VectorSink sink(out);
    const auto table = std::span<const std::uint8_t>(parts.head).subspan(kHeaderSize, parts.globalTableBytes);
    EXPECT_TRUE(
        WriteBodyWithOwnTable(parts.body, parts.images, {parts.screenFlags, table}, std::nullopt, sink));
    return out;
}

// The size bits 0 to 2 carry over unchanged, but the sort flag changes place: it is bit 3 (0x08)
// in the screen descriptor and bit 5 (0x20) in an image descriptor. So 0x40 with 0xFF gives 0x80
// for the table, 0x40 for interlace, 0x20 for sorted and 0x07 for the size, together 0xE7.
TEST(PaletteMend, LocalFlagsTakeTheGlobalTablesSizeAndSortAndKeepInterlace)
{
    struct Case {
        std::uint8_t image, screen, expected;
    };
    const std::vector<Case> cases = {
        {0x00, 0xF1, 0x81}, // 4 colours
        {0x40, 0xF7, 0xC7}, // interlaced, 256 colours
        {0x40, 0xFF, 0xE7}, // sorted global table
        {0x18, 0x80, 0x98}, // reserved bits stay as they were
        {0x07, 0x82, 0x82}, // stray size bits of an image without a table give way
    };
    for (const Case& c : cases) {
        // The braces turn the bytes into int, because a stream would print a std::uint8_t as a
        // character.
        SCOPED_TRACE(testing::Message() << std::hex << int{c.image} << " " << int{c.screen});
        EXPECT_EQ(LocalTableFlags(c.image, c.screen), c.expected);
    }
}

// Presence is bit 0x80 of the flags. Without it the remaining bits mean nothing, so 0x70 and 0x07
// count as the same. With it, bits 4 to 6 are still ignored, which is why 0x80 and 0xF0 match over
// equal bytes.
TEST(PaletteMend, TablesCompareByPresenceSizeAndBytes)
{
    // The lengths fit the size bits used below: bits 0 stand for 2 colours or 6 bytes, bits 1 for
    // 4 colours or 12 bytes.
    const Bytes six = {1, 2, 3, 4, 5, 6};
    const Bytes otherSix = {1, 2, 3, 4, 5, 7};
    const Bytes twelve(12, 1);
    struct Case {
        const char* name;
        GlobalTable a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"BothWithout", {0x70, {}}, {0x07, {}}, true},
        {"OneWithout", {0x80, six}, {0x00, {}}, false},
        {"Identical", {0x80, six}, {0xF0, six}, true},
        {"ByteDiffers", {0x80, six}, {0x80, otherSix}, false},
        {"SizeDiffers", {0x80, six}, {0x81, twelve}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameGlobalTable(c.a, c.b), c.same);
        // The swapped call checks that the answer does not depend on which table comes first.
        EXPECT_EQ(SameGlobalTable(c.b, c.a), c.same);
    }
}

TEST(PaletteMend, EveryImageWithoutLocalTableGetsTheGlobalOne)
{
    const std::vector<Rgb> global = {{10, 20, 30}, {40, 50, 60}};
    ImageOptions plain;
    ImageOptions local;
    local.localTable = {{1, 1, 1}, {2, 2, 2}};
    ImageOptions interlaced;
    interlaced.interlaced = true;
    const Bytes header = GifBuilder().screen(2, 2, global).bytes();
    // An empty string keeps the header out of the builder's bytes, so each image starts at its own
    // descriptor and the offsets used in withTable hold.
    const Bytes imagePlain = GifBuilder("").image(plain).bytes();
    const Bytes imageLocal = GifBuilder("").image(local).bytes();
    const Bytes imageInterlaced = GifBuilder("").image(interlaced).bytes();
    // The closing 0x3B is the GIF trailer. The expected body below ends without it, so the split
    // must leave it out.
    const Bytes file = Concat({header, imagePlain, imageLocal, imageInterlaced, Bytes{0x3B}});
    const Result<GifParts> split = ReadGifParts(std::span<const std::uint8_t>(file));
    ASSERT_TRUE(split.ok());

    // Bytes 0 to 8 of a descriptor are the separator, position and size, and byte 9 holds the
    // flags. The table has to go between byte 9 and the image data at byte 10, because a decoder
    // looks for it right after the flags.
    const auto withTable = [&](const Bytes& image, std::uint8_t flags) {
        return Concat({Bytes(image.begin(), image.begin() + 9), Bytes{flags}, TableBytes(global),
                       Bytes(image.begin() + 10, image.end())});
    };
    // Two global colours mean size bits 0, so the plain image gets 0x80 and the interlaced one
    // 0x80 | 0x40 = 0xC0. The image with its own table must come through byte for byte.
    EXPECT_EQ(BodyWithOwnTable(split.value),
              Concat({withTable(imagePlain, 0x80), imageLocal, withTable(imageInterlaced, 0xC0)}));
}

// Size bits n stand for 2^(n+1) colours, so the result is the smallest n, not below the table's
// own, for which 2^(n+1) is greater than the index. Index 200 does not fit in 128 colours (n = 6)
// and therefore gives 7.
TEST(PaletteMend, TableSizeGrowsOnlyAsFarAsTheBackgroundIndexNeeds)
{
    struct Case {
        std::uint8_t flags, background, bits;
    };
    const std::vector<Case> cases = {
        {0x81, 3, 1},   // 4 colours hold index 3
        {0x81, 4, 2},   // index 4 needs 8 colours
        {0x80, 200, 7}, // 2 colours to 256
        {0x87, 255, 7}, // 256 colours hold every index
        {0xA2, 0, 2},   // never smaller than the table is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.flags} << " " << int{c.background});
        EXPECT_EQ(SizeBitsHolding(c.flags, c.background), c.bits);
    }
}

TEST(PaletteMend, LocalTablesArePaddedWithBlackToHoldTheBackgroundIndex)
{
    const std::vector<Rgb> global = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}};
    const std::vector<Rgb> two = {{1, 1, 1}, {2, 2, 2}};
    ImageOptions plain;
    ImageOptions small;
    small.localTable = two;
    small.interlaced = true;
    ImageOptions large;
    large.localTable = std::vector<Rgb>(16, {5, 5, 5});
    const Bytes imagePlain = GifBuilder("").image(plain).bytes();
    const Bytes imageSmall = GifBuilder("").image(small).bytes();
    const Bytes imageLarge = GifBuilder("").image(large).bytes();
    const Bytes body = Concat({imagePlain, imageSmall, imageLarge});
    // The writer is told where each image starts within the body, so these offsets must follow the
    // order of the concatenation above.
    const std::vector<std::size_t> offsets = {0, imagePlain.size(), imagePlain.size() + imageSmall.size()};
    const Bytes globalBytes = TableBytes(global);
    // The small image's data starts after 10 descriptor bytes and 2 colours of 3 bytes, at offset
    // 16.
    const std::size_t smallTableEnd = 10 + TableBytes(two).size();

    // descriptor with `flags`, `table` and black up to `entries` colours, then the image's own data
    const auto padded = [](const Bytes& image, std::uint8_t flags, const Bytes& table, std::size_t entries,
                           std::size_t dataAt) {
        // The table must not be longer than entries colours, or this unsigned subtraction wraps.
        // For 16 entries and a table of 6 bytes it gives 42 zero bytes.
        Bytes black(entries * 3 - table.size(), 0x00);
        return Concat({Bytes(image.begin(), image.begin() + 9), Bytes{flags}, table, black,
                       Bytes(image.begin() + static_cast<std::ptrdiff_t>(dataAt), image.end())});
    };
    struct Case {
        const char* name;
        bool insert;
        std::optional<std::uint8_t> background;
        Bytes expected;
    };
    // Index 12 needs 16 colours, so the small interlaced image goes to size bits 3 and flags 0xC3,
    // while the large one already has 16 and stays. Index 200 takes every table to 256 colours.
    // Index 3 fits the 4 inserted colours, so only the small table grows, from 2 to 4. An image
    // without a table is left alone when nothing is inserted.
    const std::vector<Case> cases = {
        {"NoBackgroundChangesNothing", false, std::nullopt, body},
        {"BackgroundWithinEveryTable", false, 1, body},
        {"OwnSmallTableGrows", false, 12,
         Concat({imagePlain, padded(imageSmall, 0xC3, TableBytes(two), 16, smallTableEnd), imageLarge})},
        {"InsertedAndOwnTablesGrow", true, 200,
         Concat({padded(imagePlain, 0x87, globalBytes, 256, 10),
                 padded(imageSmall, 0xC7, TableBytes(two), 256, smallTableEnd),
                 padded(imageLarge, 0x87, TableBytes(large.localTable), 256, 10 + 16 * 3)})},
        {"InsertedTableHoldsItAlready", true, 3,
         Concat({padded(imagePlain, 0x81, globalBytes, 4, 10),
                 padded(imageSmall, 0xC1, TableBytes(two), 4, smallTableEnd), imageLarge})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        VectorSink sink(out);
        // A default GlobalTable has no presence bit, so nothing is inserted and only the images'
        // own tables can grow.
        const GlobalTable inserted = c.insert ? GlobalTable{0xF1, globalBytes} : GlobalTable{};
        ASSERT_TRUE(WriteBodyWithOwnTable(body, offsets, inserted, c.background, sink));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(PaletteMend, FileWithoutGlobalTableStaysAsItIs)
{
    const Bytes file =
        Concat({GifBuilder().screen(2, 2, {}).bytes(), GifBuilder("").image({}).bytes(), Bytes{0x3B}});
    const Result<GifParts> split = ReadGifParts(std::span<const std::uint8_t>(file));
    ASSERT_TRUE(split.ok());
    // With no table to insert and no background index to hold, the writer has nothing to change
    // and must copy the body exactly.
    EXPECT_EQ(BodyWithOwnTable(split.value), split.value.body);
}

} // namespace
} // namespace loopsmith::test
