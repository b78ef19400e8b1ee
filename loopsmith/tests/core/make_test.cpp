// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/make.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "loopsmith/core/gif_layout.h"
#include "loopsmith/core/gif_parts.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

// Four colours, so the pixel values 0 to 3 used below all have an entry. A GIF stores such a
// table's size as 1, since 2 to the power 1 + 1 is 4, which is where the low bits of the 0x81 in
// the local-table test come from.
const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

Bytes Looping()
{
    // The begin and the end come from two separate calls, so this holds only as long as
    // LoopingBlock hands out the same storage each time. A function that built a new container per
    // call would give two iterators that do not belong together.
    return Bytes(LoopingBlock().begin(), LoopingBlock().end());
}

// Cuts a file into the parts that the expected outputs are put together from. The status is
// dropped and the value taken as it is, so pass only files that are meant to split; a refused one
// would show up as a puzzling mismatch further on.
GifParts Split(const Bytes& file)
{
    return ReadGifParts(std::span<const std::uint8_t>(file)).value;
}

// Pins the eight bytes: introducer 21 F9, size 04, flags, delay in two bytes, index, terminator.
// Flags 0x09 is binary 1001, the transparent flag in bit 0 and disposal method 2 in bits 2 to 4.
TEST(ControlBlock, CarriesDelayAndTransparency)
{
    struct Case {
        std::int16_t delay;
        std::uint8_t index;
        bool transparent;
        Bytes expected;
    };
    // Delays are stored low byte first: 300 is 0x012C and becomes 2C 01, and 32767 is 0x7FFF and
    // becomes FF 7F. In the third case transparency is off, so index 7 is not written: both the
    // flags and the index byte are 0.
    const std::vector<Case> cases = {
        {50, 3, true, {0x21, 0xF9, 0x04, 0x09, 0x32, 0x00, 0x03, 0x00}},
        {300, 0, true, {0x21, 0xF9, 0x04, 0x09, 0x2C, 0x01, 0x00, 0x00}},
        {300, 7, false, {0x21, 0xF9, 0x04, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {32767, 255, true, {0x21, 0xF9, 0x04, 0x09, 0xFF, 0x7F, 0xFF, 0x00}},
        {0, 15, true, {0x21, 0xF9, 0x04, 0x09, 0x00, 0x00, 0x0F, 0x00}},
    };
    for (const Case& c : cases) {
        // The braces turn the index into an int; streamed as a std::uint8_t it would be printed as
        // a character, and 0 or 7 would be unreadable in a failure's trace.
        SCOPED_TRACE(testing::Message() << c.delay << " " << int{c.index} << " " << c.transparent);
        const auto block = MakeControlBlock(c.delay, c.index, c.transparent);
        EXPECT_EQ(Bytes(block.begin(), block.end()), c.expected);
    }
}

// Spells out the whole application extension: length 0x0B for the eleven identifier bytes, then a
// sub-block of 3 bytes holding 01 and a two-byte count. The count 0 is what players take as
// looping without end, and the last 0x00 ends the block.
TEST(ControlBlock, LoopingBlockLoopsForEver)
{
    const Bytes expected = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                            'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Looping(), expected);
}

// Shared ground for the tests that build whole animations: a temporary folder with two small input
// files, and the same two files in memory to derive the expected bytes from. GoogleTest makes a
// new fixture for each test, so what one test does to the files is not seen by the next.
class MakeOutput : public testing::Test {
protected:
    // Has to stay the first member. Members are initialised in the order they are declared, and
    // the two path members below write into this folder while they are being initialised.
    TempFolder m_folder;
    // index 3 in its own control extension, the other without one
    const Bytes m_first = PlainGif(kPalette, 3, {0, 1, 2, 3});
    // The same palette as the first file, so its body can be expected in the output unchanged,
    // without a local colour table. The pixels run the other way round, so bodies put in the wrong
    // order would be noticed.
    const Bytes m_second = PlainGif(kPalette, std::nullopt, {3, 2, 1, 0});
    std::string m_firstPath = m_folder.write("a.gif", m_first).string();
    std::string m_secondPath = m_folder.write("b.gif", m_second).string();

    // Makes the animation in memory and returns its bytes. A failure is recorded with EXPECT,
    // since GoogleTest's ASSERT macros return without a value and cannot be used in a function
    // that returns one; the caller then goes on with whatever `out` holds.
    Bytes build(const std::vector<FrameEntry>& frames, const MakeOptions& options = {})
    {
        Bytes out;
        const Status result = BuildAnimation(frames, options, out);
        EXPECT_TRUE(result.ok()) << result.message;
        return out;
    }
    // Puts together what a two-frame output must be: the first file's head, the loop block, each
    // frame's new control block before its body, and the trailer 0x3B. It copies head and bodies
    // as they are, so it fits only second files that need neither a larger screen nor a colour
    // table of their own.
    Bytes expectedOutput(const Bytes& firstBlock, const Bytes& secondBlock, const Bytes& secondFile)
    {
        return Concat({Split(m_first).head, Looping(), firstBlock, Split(m_first).body, secondBlock,
                       Split(secondFile).body, Bytes{0x3B}});
    }
};

TEST_F(MakeOutput, JoinsHeadLoopBlocksAndBodies)
{
    // One row of the table: options and the two delay texts as a user would type them, then the
    // control block expected before each body.
    struct Case {
        const char* name;
        MakeOptions options;
        const char* delay1;
        const char* delay2;
        Bytes block1;
        Bytes block2;
    };
    // The first file declares index 3 and the second none, so with transparency on and no index
    // given the blocks get 3 and 0. A given index goes to both frames. Delay texts are read
    // leniently: " 1 2x" gives 12 because spaces are skipped and reading stops at the x, "abc"
    // gives 0, and &HF is hexadecimal 15. Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 6.5
    // to 6.
    const std::vector<Case> cases = {
        {"OwnIndices", Options(true), "50", "100", Control(0x09, 50, 3), Control(0x09, 100, 0)},
        {"TransparencyOff", Options(false), "50", "100", Control(0x00, 50, 0), Control(0x00, 100, 0)},
        {"SpecifiedIndex", Options(true, "15"), "50", "100", Control(0x09, 50, 15), Control(0x09, 100, 15)},
        {"SpecifiedIndexTransparencyOff", Options(false, "15"), "50", "100", Control(0x00, 50, 0),
         Control(0x00, 100, 0)},
        {"Delay300AndLetters", Options(true), "300", "abc", Control(0x09, 300, 3), Control(0x09, 0, 0)},
        {"DelayTextsReadAsLeadingNumbers", Options(true, "&HF"), " 1 2x", "2.5", Control(0x09, 12, 15),
         Control(0x09, 2, 15)},
        {"HalvesGoToEven", Options(true, "6.5"), "3.5", "32767.4", Control(0x09, 4, 6),
         Control(0x09, 32767, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes out = build({{m_firstPath, c.delay1}, {m_secondPath, c.delay2}}, c.options);
        EXPECT_EQ(out, expectedOutput(c.block1, c.block2, m_second));
    }
}

TEST(ChooseTransparency, TakesAnIndexTextOnlyWhenItBeginsWithANumberThatFitsAByte)
{
    struct Case {
        const char* text;
        std::optional<std::uint8_t> index; // nothing: refused
    };
    // A leading number is enough, so "15abc" is 15, and it is rounded before the range is checked:
    // ".6" becomes 1. &H starts hexadecimal and &O octal digits, so &O17 is 1 * 8 + 7 = 15. A
    // prefix or sign without a digit after it holds no number and is refused, unlike a delay text
    // such as "abc", which counts as 0.
    const Case cases[] = {
        {"15", 15},
        {" 7 ", 7},
        {"&HFF", 255},
        {"&O17", 15},
        {"2.5", 2},
        {"15abc", 15},
        {".6", 1},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"&H", std::nullopt},
        {"&HG", std::nullopt},
        {"+", std::nullopt},
        {"256", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Transparency> chosen =
            ChooseTransparency(TransparencyRule::ChosenIndex, c.text, "--index");
        // ASSERT ends the test here when the outcome is the wrong one, so the branches below do
        // not look at a value or an error that is not there.
        ASSERT_EQ(chosen.ok(), c.index.has_value()) << chosen.message;
        if (c.index) {
            EXPECT_EQ(chosen.value.rule, TransparencyRule::ChosenIndex);
            EXPECT_EQ(chosen.value.index, *c.index);
        } else {
            EXPECT_EQ(chosen.code, ErrorCode::BadIndex);
            // The third argument given to ChooseTransparency opens the message and the text
            // follows in quotes exactly as it was typed, so the user can tell which input is
            // meant.
            EXPECT_EQ(chosen.message,
                      std::string("--index \"") + c.text + "\" is not a whole number from 0 to 255");
        }
    }
}

// A refused index text has to stop Make even under the rule None, where no index would be used,
// and the result has to be the same in memory and on disk.
TEST_F(MakeOutput, AnEmptyIndexBoxIsRefusedUnderEveryRuleInsteadOfMakingColourZeroTransparent)
{
    for (const TransparencyRule rule : {TransparencyRule::ChosenIndex, TransparencyRule::None}) {
        SCOPED_TRACE(static_cast<int>(rule));
        MakeOptions options;
        // The option holds the whole Result, so a refusal is not dealt with here: it travels
        // inside the options, and BuildAnimation hands back its code and message.
        options.transparency = ChooseTransparency(rule, std::string(), "the Index box's text");
        Bytes out;
        const MakeStatus made = BuildAnimation({{m_firstPath, "5"}, {m_secondPath, "5"}}, options, out);
        EXPECT_EQ(made.code, ErrorCode::BadIndex);
        EXPECT_EQ(made.message, "the Index box's text \"\" is not a whole number from 0 to 255");
        EXPECT_TRUE(out.empty());
        const fs::path output = m_folder.path() / "out.gif";
        EXPECT_EQ(MakeAnimation({{m_firstPath, "5"}, {m_secondPath, "5"}}, options, output).code,
                  ErrorCode::BadIndex);
        // The refusal comes without an output file being created, not even an empty one.
        EXPECT_FALSE(fs::exists(output));
    }
    // without the option's text, no text is checked and a chosen index is 0
    const Result<Transparency> none = ChooseTransparency(TransparencyRule::ChosenIndex, std::nullopt, "x");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value.index, 0);
}

TEST_F(MakeOutput, KeepsGif87aAndRepeatsTheSameFile)
{
    Bytes old = m_first;
    // Byte 4 of the signature GIF89a is the 9, so this one change turns the file into a GIF87a
    // file with the same content.
    old[4] = '7';
    const std::string path = m_folder.write("old.gif", old).string();
    const Bytes out = build({{path, "10"}, {path, "20"}});
    // Ends the test on a shorter output, because the next line builds a string from the first six
    // bytes and would read past the end.
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF87a");
    const GifParts parts = Split(old);
    // The same path given twice gives two full frames. Each has its own delay, 10 and 20, and both
    // take index 3 from the file's own control extension.
    EXPECT_EQ(out, Concat({parts.head, Looping(), Control(0x09, 10, 3), parts.body, Control(0x09, 20, 3),
                           parts.body, Bytes{0x3B}}));
}

// The output has one global table, taken from the first file. A later file with other colours has
// to bring its table along, placed between its image descriptor and its data, or its pixels would
// be shown in the first file's colours.
TEST_F(MakeOutput, LaterFileWithAnotherPaletteGetsItAsLocalTable)
{
    // The same number of colours as kPalette but other values, so a comparison of sizes alone
    // would not notice the difference.
    const std::vector<Rgb> other = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    const Bytes third = PlainGif(other, 1, {0, 1, 2, 3});
    const std::string path = m_folder.write("c.gif", third).string();
    const Bytes out = build({{m_firstPath, "5"}, {path, "5"}});
    const Bytes body = Split(third).body;
    // descriptor with the local-table flag and size bits, then the table, then the same LZW data
    Bytes mended(body.begin(), body.begin() + 9);
    // The tenth byte of the descriptor holds the flags, after the separator and four two-byte
    // numbers (1 + 8 = 9 bytes). 0x81 is the local-table flag 0x80 plus size 1, for four colours.
    // The body is picked up again at offset 10, after the replaced byte.
    mended.push_back(0x81);
    const Bytes table = TableBytes(other);
    mended.insert(mended.end(), table.begin(), table.end());
    mended.insert(mended.end(), body.begin() + 10, body.end());
    EXPECT_EQ(out, Concat({Split(m_first).head, Looping(), Control(0x09, 5, 3), Split(m_first).body,
                           Control(0x09, 5, 1), mended, Bytes{0x3B}}));
}

// An application extension: the 11-byte identifier, then one data sub-block.
Bytes Application(std::string_view identifier, const Bytes& data)
{
    // Both lengths are stored in one byte, so the identifier and the data may be at most 255 bytes
    // each. With an 11-byte identifier the first sub-block starts at offset 3 + 11 = 14, which the
    // loop-count test below relies on.
    Bytes block = {0x21, 0xFF, static_cast<std::uint8_t>(identifier.size())};
    block.insert(block.end(), identifier.begin(), identifier.end());
    block.push_back(static_cast<std::uint8_t>(data.size()));
    block.insert(block.end(), data.begin(), data.end());
    block.push_back(0x00);
    return block;
}

// Places various extensions between the first file's colour table and its image and checks which
// of them reach the output. The loop counts go, since Make writes a loop block of its own; the
// others stay in their order.
TEST_F(MakeOutput, FirstFilesOwnLoopCountIsLeftOutAndEveryOtherBlockStays)
{
    const Bytes screen = GifBuilder().screen(2, 2, kPalette).bytes();
    const Bytes image = Split(m_first).body;
    const Bytes netscape = Application("NETSCAPE2.0", {0x01, 0x03, 0x00}); // plays 3 times
    const Bytes animexts = Application("ANIMEXTS1.0", {0x01, 0x05, 0x00});
    const Bytes buffer = Application("NETSCAPE2.0", {0x02, 0x00, 0x10, 0x00, 0x00}); // a second sub-block
    const Bytes other = Application("XMP DataXMP", {'x'});
    // Differs from the loop extension in the last character only and must stay, which shows that
    // the whole identifier is compared and not just its beginning.
    const Bytes near = Application("NETSCAPE2.1", {0x01, 0x03, 0x00});
    const Bytes comment = GifBuilder("").comment("made elsewhere").bytes();
    // The file's own control extension for its image. Its index 3 is taken over into the block
    // Make writes, while the extension itself, with its delay of 0, does not appear in the
    // expected output.
    const Bytes control = Control(0x01, 0, 3);
    Bytes netscapeAndBuffer = netscape;
    // Puts the second sub-block inside the first extension, before its terminator. Offset 14 skips
    // the header of `buffer`, and end() - 1 leaves out its terminator, so the length byte and five
    // data bytes are moved and the result is one block with two sub-blocks.
    netscapeAndBuffer.insert(netscapeAndBuffer.end() - 1, buffer.begin() + 14, buffer.end() - 1);
    struct Case {
        const char* name;
        Bytes head;     // after the screen and global table
        Bytes expected; // what the output's head keeps of it
    };
    const std::vector<Case> cases = {
        {"Netscape", netscape, {}},
        {"Animexts", animexts, {}},
        {"NetscapeWithMoreSubBlocks", netscapeAndBuffer, {}},
        {"BothAmongOthers", Concat({comment, netscape, other, animexts, near}),
         Concat({comment, other, near})},
        {"NoneStaysAsItIs", Concat({comment, other}), Concat({comment, other})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            m_folder.write("looped.gif", Concat({screen, c.head, control, image, Bytes{0x3B}})).string();
        const Bytes out = build({{path, "5"}, {m_secondPath, "5"}});
        // The head is expected without the loop counts, followed by one loop block. The first
        // frame has delay 5 and the file's index 3; the second file declares nothing and gets
        // index 0.
        EXPECT_EQ(out, Concat({screen, c.expected, Looping(), Control(0x09, 5, 3), image, Control(0x09, 5, 0),
                               Split(m_second).body, Bytes{0x3B}}));
    }
}

// An animation's loop count may also follow its first image; in any file's body it is left out
// as well, and every other block there stays.
TEST_F(MakeOutput, LoopCountsInsideBodiesAreLeftOutToo)
{
    const Bytes screen = GifBuilder().screen(2, 2, kPalette).bytes();
    const Bytes image = Split(m_first).body;
    const Bytes netscape = Application("NETSCAPE2.0", {0x01, 0x03, 0x00});
    const Bytes animexts = Application("ANIMEXTS1.0", {0x01, 0x05, 0x00});
    const Bytes comment = GifBuilder("").comment("kept").bytes();
    const Bytes control = Control(0x01, 4, 3);
    // The first image has no control extension, and the two later ones each have one with delay 4.
    // One loop count lies between images and the other after a comment, so removing them must
    // leave the neighbouring blocks whole.
    const Bytes animated =
        Concat({screen, image, netscape, control, image, comment, animexts, control, image, Bytes{0x3B}});
    const std::string path = m_folder.write("animated.gif", animated).string();
    const Bytes body = Concat({image, control, image, comment, control, image});
    // The file is tried in both places, because the first file also supplies the head while a
    // later one gives its body only.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first file" : "later file");
        Bytes out;
        const std::vector<FrameEntry> frames = first
                                                   ? std::vector<FrameEntry>{{path, "5"}, {m_firstPath, "6"}}
                                                   : std::vector<FrameEntry>{{m_firstPath, "5"}, {path, "6"}};
        // Under the as-declared rule the animated file's first image declares no transparency and
        // gets flags 0x08 with index 0, whereas the plain file declares index 3 and gets 0x09. The
        // controls inside the body keep their delay of 4.
        ASSERT_TRUE(BuildAnimation(frames, AsDeclared(), out).ok());
        const Bytes expected = first ? Concat({screen, Looping(), Control(0x08, 5, 0), body,
                                               Control(0x09, 6, 3), image, Bytes{0x3B}})
                                     : Concat({Split(m_first).head, Looping(), Control(0x09, 5, 3), image,
                                               Control(0x08, 6, 0), body, Bytes{0x3B}});
        EXPECT_EQ(out, expected);
    }
}

// Puts a file that was cut short between two whole frames and checks that the frame after it still
// starts at a block boundary. Without the missing terminator, a player would read the next control
// block as image data.
TEST_F(MakeOutput, FileEndingInsideABlockIsClosedSoTheFramesAfterItShow)
{
    const Bytes head = Split(m_second).head;
    const Bytes body = Split(m_second).body;
    struct Case {
        const char* name;
        Bytes file;
        std::optional<Bytes> written; // what the animation holds of it; nothing: completed anew
    };
    // A file ends with its data, the terminator and the trailer, so cutting 2 bytes takes the last
    // two and cutting 3 also takes a data byte. The first ten body bytes are the image descriptor
    // alone. Where only the terminator is gone, the frame comes out equal to the whole body.
    const std::vector<Case> cases = {
        // trailer, data terminator and the last data byte gone: the data is completed with codes
        // (giflib's tests read it), the blocks after it stay blocks
        {"DataCut", Bytes(m_second.begin(), m_second.end() - 3), std::nullopt},
        {"TerminatorCut", Bytes(m_second.begin(), m_second.end() - 2), Concat({body, Bytes{}})},
        // the descriptor whole, the LZW code size and the data gone
        {"CodeSizeCut", Concat({head, Bytes(body.begin(), body.begin() + 10)}), std::nullopt},
        // an animated file's later blocks cut before any data: left out
        {"LaterDescriptorCut", Concat({head, body, Bytes(body.begin(), body.begin() + 6)}), body},
        {"LaterExtensionCut", Concat({head, body, Bytes{0x21, 0xFE, 0x05, 'a'}}), body},
    };
    // Everything the output must hold up to the damaged frame, including that frame's control
    // block. As the damaged file declares no transparent colour, the block has index 0. With
    // `after` it encloses the bytes that depend on the repair.
    const Bytes before = Concat(
        {Split(m_first).head, Looping(), Control(0x09, 5, 3), Split(m_first).body, Control(0x09, 5, 0)});
    const Bytes after = Concat({Control(0x09, 5, 3), Split(m_first).body, Bytes{0x3B}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.write("cut.gif", c.file).string();
        Bytes out;
        const Status result = BuildAnimation({{m_firstPath, "5"}, {path, "5"}, {m_firstPath, "5"}}, {}, out);
        ASSERT_TRUE(result.ok()) << result.message;
        ASSERT_EQ(result.warnings.size(), 1u);
        // The warning counts frames from 1, so the second entry is named as frame 2, together with
        // its path.
        EXPECT_NE(result.warnings[0].find("frame 2 (" + path + ")"), std::string::npos) << result.warnings[0];
        if (c.written) {
            EXPECT_EQ(out, Concat({before, *c.written, after}));
            continue;
        }
        // Makes sure that something was written between the two known parts, so that the slices
        // below neither overlap nor run outside the output.
        ASSERT_GT(out.size(), before.size() + after.size());
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(before.size())), before);
        EXPECT_EQ(Bytes(out.end() - static_cast<std::ptrdiff_t>(after.size()), out.end()), after);
        // the frame written holds whole blocks: its image ends with a terminator where the next
        // frame's control block starts
        const Bytes written(out.begin() + static_cast<std::ptrdiff_t>(before.size()),
                            out.end() - static_cast<std::ptrdiff_t>(after.size()));
        // With a head and a trailer around it, the repaired frame becomes a file that can be
        // checked alone. Its layout must not end early, and its body must end exactly at the
        // trailer, the last byte.
        const Bytes alone = Concat({head, written, Bytes{0x3B}});
        const Result<GifLayout> layout = ReadGifLayout(alone);
        ASSERT_TRUE(layout.ok()) << layout.message;
        EXPECT_FALSE(layout.value.endsEarly);
        EXPECT_EQ(layout.value.bodyEnd, alone.size() - 1);
    }
    Bytes out;
    // The counterpart: two whole files must not draw any warning.
    EXPECT_TRUE(BuildAnimation({{m_firstPath, "5"}, {m_secondPath, "5"}}, {}, out).warnings.empty());
}

// One input that Make has to refuse, used both for the output in memory and for the one on disk.
struct FailCase {
    const char* name;
    std::vector<FrameEntry> frames;
    MakeOptions options;
    // Counted from 0, as an index into `frames`, while messages count from 1: row 1 goes with
    // "frame 2". It is -1 when no single frame is to blame, as with too few frames or a bad index.
    int failedRow;
    // Pieces that must each occur somewhere in the message; the rest of the wording is left open.
    std::vector<std::string> messageHolds;
};

class MakeFailure : public MakeOutput {
protected:
    // Each call writes text.gif into the test's folder, so the file must exist before a test takes
    // a list of the folder's names. The missing file's path is only put together, not created.
    std::vector<FailCase> failCases()
    {
        const std::string text = m_folder.write("text.gif", Bytes{'h', 'e', 'l', 'l', 'o'}).string();
        const std::string missing = (m_folder.path() / "missing.gif").string();
        // The limits apply after rounding. 32767.5 lies between 32767 and the even 32768 and so
        // goes past the largest delay, just as 255.5 becomes 256 and no longer fits a byte. An
        // index of -1 is refused even when transparency is off and nothing would use it.
        return {
            {"OneFrame", {{m_firstPath, "50"}}, Options(true), -1, {"two or more"}},
            {"NoFrames", {}, Options(true), -1, {"two or more"}},
            {"NegativeDelay",
             {{m_firstPath, "50"}, {m_secondPath, "-3"}},
             Options(true),
             1,
             {"frame 2", m_secondPath, "delay"}},
            {"DelayTooLong",
             {{m_firstPath, "40000"}, {m_secondPath, "5"}},
             Options(true),
             0,
             {"frame 1", "delay"}},
            {"DelayRoundsPastLimit",
             {{m_firstPath, "5"}, {m_secondPath, "32767.5"}},
             Options(true),
             1,
             {"frame 2"}},
            {"IndexTooLarge",
             {{m_firstPath, "5"}, {m_secondPath, "5"}},
             Options(true, "256"),
             -1,
             {"index", "256"}},
            {"IndexRoundsPastLimit",
             {{m_firstPath, "5"}, {m_secondPath, "5"}},
             Options(true, "255.5"),
             -1,
             {"index"}},
            {"IndexCheckedWithTransparencyOff",
             {{m_firstPath, "5"}, {m_secondPath, "5"}},
             Options(false, "-1"),
             -1,
             {"index"}},
            {"FirstNotGif",
             {{text, "5"}, {m_secondPath, "5"}},
             Options(true),
             0,
             {"frame 1", text, "not a GIF file"}},
            {"LaterMissing",
             {{m_firstPath, "5"}, {m_secondPath, "5"}, {missing, "5"}},
             Options(true),
             2,
             {"frame 3: cannot read " + missing + ": No such file"}},
        };
    }
};

TEST_F(MakeFailure, InMemoryNamesTheFrameAndGivesNothing)
{
    for (const FailCase& c : failCases()) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that the last check means something: a failed call has to clear the
        // buffer and not just leave it alone.
        Bytes out = {1, 2, 3};
        const MakeStatus result = BuildAnimation(c.frames, c.options, out);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failedRow, c.failedRow);
        for (const std::string& part : c.messageHolds) {
            EXPECT_NE(result.message.find(part), std::string::npos) << result.message << " lacks " << part;
        }
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(MakeFailure, OnDiskLeavesTheOldOutputAndNoTemporaryFile)
{
    const Bytes oldOutput = {'o', 'l', 'd'};
    const fs::path output = m_folder.write("out.gif", oldOutput);
    // failCases() runs once, before the first round, so text.gif is already in the folder when the
    // names are listed and does not look like a file left over by Make.
    for (const FailCase& c : failCases()) {
        SCOPED_TRACE(c.name);
        const auto before = m_folder.names();
        const MakeStatus result = MakeAnimation(c.frames, c.options, output);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failedRow, c.failedRow);
        // A refused call must not have touched the file already there, and the unchanged list of
        // names shows that no partly written file stays beside it.
        EXPECT_EQ(ReadBytes(output), oldOutput);
        EXPECT_EQ(m_folder.names(), before);
    }
}

TEST_F(MakeFailure, OutputThatCannotBeWrittenIsReported)
{
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "5"}};
    const Status noFolder = MakeAnimation(frames, {}, m_folder.path() / "nowhere" / "out.gif");
    EXPECT_FALSE(noFolder.ok());
    EXPECT_NE(noFolder.message.find("nowhere"), std::string::npos) << noFolder.message;

    // A folder already has the output's name. It cannot be replaced by a file, so the call must
    // fail, keep the folder, and clean up whatever it had created on the way.
    fs::create_directory(m_folder.path() / "taken");
    const auto before = m_folder.names();
    const Status folder = MakeAnimation(frames, {}, m_folder.path() / "taken");
    EXPECT_FALSE(folder.ok());
    EXPECT_NE(folder.message.find("taken"), std::string::npos) << folder.message;
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "taken"));
    EXPECT_EQ(m_folder.names(), before);
}

TEST_F(MakeOutput, OnDiskGivesTheSameBytesAndReplacesTheOldFile)
{
    const std::vector<FrameEntry> frames = {{m_firstPath, "50"}, {m_secondPath, "100"}};
    const fs::path output = m_folder.write("out.gif", Bytes{'o', 'l', 'd'});
    // Gives the old output narrow permissions, so that the check below can tell whether the new
    // file takes them over instead of getting the usual ones for new files.
    fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write);
    const Status result = MakeAnimation(frames, {}, output);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(ReadBytes(output), build(frames));
    EXPECT_EQ(fs::status(output).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif", "out.gif"}));
}

TEST_F(MakeOutput, OutputMayBeOneOfTheInputs)
{
    // Has to be built before MakeAnimation runs, because that call replaces a.gif, and a later
    // build would read the finished animation as its first frame.
    const Bytes expected = build({{m_firstPath, "5"}, {m_secondPath, "6"}});
    const Status result = MakeAnimation({{m_firstPath, "5"}, {m_secondPath, "6"}}, {}, m_firstPath);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(ReadBytes(m_firstPath), expected);
}

// When the output name leads through links, the file at the end gets the animation and the links
// stay links. Each case makes its links anew and removes them again, so the cases do not affect
// one another.
TEST_F(MakeOutput, LinkedOutputWritesThroughTheLink)
{
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "6"}};
    const Bytes expected = build(frames);
    fs::create_directories(m_folder.path() / "sub" / "inner");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // name, what it points to
        const char* file;                                       // the file that gets the animation
        const char* output = nullptr;                           // the name given; the first link
    };
    // In the chain, sub/next.gif points to ../real.gif, read from sub, and so ends at real.gif in
    // the main folder. In the last case via leads to sub/inner, so via/.. is sub and the file is
    // sub/new.gif; shortening the text via/../new.gif to new.gif would put it in the wrong folder.
    const std::vector<Case> cases = {
        {"ToAFile", {{"link.gif", "real.gif"}}, "real.gif"},
        // each relative link is read from its own folder
        {"Chain", {{"chain.gif", "sub/next.gif"}, {"sub/next.gif", "../real.gif"}}, "real.gif"},
        // as a shell's redirection does, the missing file is created and the link stays
        {"Dangling", {{"dangling.gif", "sub/new.gif"}}, "sub/new.gif"},
        // a link to a folder on the way, and ".." after it going up from where it points, not
        // from the link
        {"FolderLinkOnTheWay", {{"via", "sub"}}, "sub/new.gif", "via/new.gif"},
        {"UpFromAFolderLink", {{"via", "sub/inner"}}, "sub/new.gif", "via/../new.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.write("real.gif", Bytes{'o', 'l', 'd'});
        for (const auto& [name, to] : c.links) {
            fs::create_symlink(to, m_folder.path() / name);
        }
        const fs::path output = m_folder.path() / (c.output != nullptr ? c.output : c.links.front().first);
        const Status result = MakeAnimation(frames, {}, output);
        ASSERT_TRUE(result.ok()) << result.message;
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_folder.path() / link.first)) << link.first;
            fs::remove(m_folder.path() / link.first);
        }
        EXPECT_EQ(ReadBytes(m_folder.path() / c.file), expected);
        fs::remove(m_folder.path() / c.file);
        // In the cases whose target is real.gif it is already gone. fs::remove then just returns
        // false, so no distinction is needed.
        fs::remove(m_folder.path() / "real.gif");
    }
    // The inner folder must go first, or the check that sub is empty would fail. That check would
    // reveal a temporary file left where the links led.
    fs::remove(m_folder.path() / "sub" / "inner");
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif", "sub"}));
    EXPECT_TRUE(fs::is_empty(m_folder.path() / "sub"));

    // links that never end are refused, and stay as they were
    fs::create_symlink("loop2.gif", m_folder.path() / "loop1.gif");
    fs::create_symlink("loop1.gif", m_folder.path() / "loop2.gif");
    const Status loop = MakeAnimation(frames, {}, m_folder.path() / "loop1.gif");
    EXPECT_EQ(loop.code, ErrorCode::CannotWrite);
    EXPECT_NE(loop.message.find(std::strerror(ELOOP)), std::string::npos) << loop.message;
    EXPECT_TRUE(fs::is_symlink(m_folder.path() / "loop1.gif"));
    EXPECT_EQ(m_folder.names(),
              (std::vector<std::string>{"a.gif", "b.gif", "loop1.gif", "loop2.gif", "sub"}));
}

// The user who owns what someone else planted.
constexpr uid_t kNobody = 65534;

// Make's refusal of a link it would not follow, naming it.
void ExpectLinkNotFollowed(const Status& result, const fs::path& link)
{
    EXPECT_EQ(result.code, ErrorCode::CannotWrite);
    EXPECT_NE(result.message.find("the link " + link.string() + " is not followed"), std::string::npos)
        << result.message;
}

// In a world-writable sticky folder such as /tmp a link is followed only when it belongs to the
// caller or to the folder's owner, the rule the kernel applies to links it opens itself.
TEST_F(MakeOutput, LinkPlantedInASharedFolderIsRefusedNamingIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link another owner needs root";
    }
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "6"}};
    const Bytes expected = build(frames);
    const Bytes old = {'o', 'l', 'd'};
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    };
    // The caller is root, user 0. The first case is refused because the link belongs neither to
    // the caller nor to the folder's owner. The next two each meet one of these conditions, and
    // the last two lack the sticky bit or the write permission for all, so the rule does not apply
    // to them.
    const std::vector<Case> cases = {
        {"SomeoneElsesLinkInASharedFolder", 01777, 0, kNobody, false},
        {"OwnLinkInASharedFolder", 01777, kNobody, 0, true},
        {"TheFolderOwnersLink", 01777, kNobody, kNobody, true},
        {"SharedButNotSticky", 0777, 0, kNobody, true},
        {"StickyButNotWorldWritable", 01775, 0, kNobody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shared = m_folder.path() / "shared";
        fs::create_directory(shared);
        const fs::path victim = m_folder.write("victim.gif", old);
        const fs::path link = shared / "out.gif";
        fs::create_symlink(victim, link);
        // Set with chmod after the folder is created, because the mode of a new folder is reduced
        // by the umask and would not reliably be the one the case asks for.
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
        // lchown changes the owner of the link itself; chown would follow it and change the victim
        // file instead.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        const Status result = MakeAnimation(frames, {}, link);
        EXPECT_EQ(result.ok(), c.followed) << result.message;
        EXPECT_TRUE(fs::is_symlink(link));
        // The file behind the link tells the outcome: it holds the animation where the link was
        // followed and its old content where it was not.
        EXPECT_EQ(ReadBytes(victim), c.followed ? expected : old);
        if (!c.followed) {
            ExpectLinkNotFollowed(result, link);
        }
        std::vector<std::string> names; // no temporary file is left beside the link
        for (const auto& entry : fs::directory_iterator(shared)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"out.gif"});
        fs::remove_all(shared);
        fs::remove(victim);
    }
}

// The same rule for every part of the name, as the system follows them when it opens it.
TEST_F(MakeOutput, LinkPlantedAnywhereInTheNameIsRefusedNamingIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link another owner needs root";
    }
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "6"}};
    const Bytes expected = build(frames);
    const Bytes old = {'o', 'l', 'd'};
    const fs::path shared = m_folder.path() / "shared";
    const fs::path work = m_folder.path() / "work";
    struct Case {
        const char* name;
        fs::path linkTarget; // of shared/frames
        uid_t linkOwner;
        fs::path output;
        bool followed;
    };
    // In each case the output leads through shared/frames, directly or by way of a link the caller
    // owns: mine.gif points to a name inside it, and via points to the shared folder. Following
    // these own links is fine, but the foreign link behind them must still be refused. The last
    // case differs in the owner of shared/frames alone.
    const std::vector<Case> cases = {
        {"SomeoneElsesFolderLink", work, kNobody, shared / "frames" / "out.gif", false},
        {"SomeoneElsesRelativeFolderLink", "../work", kNobody, shared / "frames" / "out.gif", false},
        {"OwnLinkToANamePassingIt", work, kNobody, m_folder.path() / "mine.gif", false},
        {"OwnFolderLinkToTheSharedFolder", work, kNobody, m_folder.path() / "via" / "frames" / "out.gif",
         false},
        {"OwnFolderLink", work, 0, shared / "frames" / "out.gif", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(shared);
        fs::create_directory(work);
        const fs::path victim = work / "out.gif";
        m_folder.write("work/out.gif", old);
        const fs::path link = shared / "frames";
        // All three links are made in every round, though a case may use just one of them. The
        // shared folder belongs to root, so with the sticky mode set below a link owned by kNobody
        // meets neither condition for being followed.
        fs::create_symlink(c.linkTarget, link);
        fs::create_symlink(shared / "frames" / "out.gif", m_folder.path() / "mine.gif");
        fs::create_directory_symlink(shared, m_folder.path() / "via");
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        const Status result = MakeAnimation(frames, {}, c.output);
        EXPECT_EQ(result.ok(), c.followed) << result.message;
        EXPECT_EQ(ReadBytes(victim), c.followed ? expected : old);
        if (!c.followed) {
            ExpectLinkNotFollowed(result, link);
        }
        // Counts the entries of the folder the link leads to. Only out.gif may be there, whether
        // the animation was written or refused.
        EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1)
            << "no temporary file is left";
        fs::remove_all(shared);
        fs::remove_all(work);
        // fs::remove takes away the link itself and does not follow it, so it works although the
        // folders behind it are already gone.
        fs::remove(m_folder.path() / "mine.gif");
        fs::remove(m_folder.path() / "via");
    }
}

// A FIFO someone else put into a shared folder would hold the write until someone read it, and
// that someone would get the animation; one of the caller's own stays a stream target.
TEST_F(MakeOutput, FifoOrDevicePlantedInASharedFolderIsRefusedBeforeItIsOpened)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a FIFO another owner needs root";
    }
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "6"}};
    const Bytes expected = build(frames);
    struct Case {
        const char* name;
        bool device;
        mode_t folderMode;
        uid_t owner;
        bool opened;
    };
    // The FIFO and the device of another user are refused only in the folder that is both sticky
    // and writable by all. The caller's own FIFO there, and a foreign one in a folder without the
    // sticky bit, are written to.
    const std::vector<Case> cases = {
        {"SomeoneElsesFifoInASharedFolder", false, 01777, kNobody, false},
        {"SomeoneElsesDeviceInASharedFolder", true, 01777, kNobody, false},
        {"OwnFifoInASharedFolder", false, 01777, 0, true},
        {"SomeoneElsesFifoInAPlainFolder", false, 0777, kNobody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shared = m_folder.path() / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const fs::path special = shared / "out.gif";
        ASSERT_EQ(c.device ? ::mknod(special.c_str(), S_IFCHR | 0666, makedev(1, 3))
                           : ::mkfifo(special.c_str(), 0666),
                  0);
        ASSERT_EQ(::chown(special.c_str(), c.owner, 0), 0);
        // a reader waits already, so that a wrong open would not block this test
        const int reader = c.device ? -1 : ::open(special.c_str(), O_RDONLY | O_NONBLOCK);
        const Status result = MakeAnimation(frames, {}, special);
        EXPECT_EQ(result.ok(), c.opened) << result.message;
        if (!c.opened) {
            EXPECT_NE(result.message.find(std::string(c.device ? "the device " : "the FIFO ") +
                                          special.string() + " is not opened"),
                      std::string::npos)
                << result.message;
        }
        if (reader >= 0) {
            // One byte more than expected, so that surplus output would show up as a longer
            // result. A single read is enough: the small animation is already waiting in the FIFO
            // when MakeAnimation returns. After a refusal there is no writer, and read gives 0
            // bytes.
            Bytes got(expected.size() + 1);
            const ssize_t read = ::read(reader, got.data(), got.size());
            got.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
            EXPECT_EQ(got, c.opened ? expected : Bytes{});
            ::close(reader);
        }
        fs::remove_all(shared);
    }
}

TEST_F(MakeOutput, DescriptorNameWritesIntoThatDescriptor)
{
    // as a shell gives "-o /dev/stdout" a file it opened and began: the file keeps what it holds
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "6"}};
    const fs::path target = m_folder.write("opened.gif", Bytes{'H', 'E', 'A', 'D'});
    // O_APPEND makes every write go to the end of the file, so HEAD must survive and each run must
    // add a whole animation after it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The inode number shows whether the file itself was written to. Renaming a new file over the
    // name would leave the same name with another inode.
    const auto inode = [&] {
        struct stat info = {};
        ::stat(target.c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        SCOPED_TRACE(name);
        const Status result = MakeAnimation(frames, {}, name);
        ASSERT_TRUE(result.ok()) << result.message;
    }
    // F_GETFD fails with -1 on a closed descriptor. Getting exactly FD_CLOEXEC back shows both
    // that it is open and that its flag was not changed.
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC); // still open: it is not the animation's to close
    ::close(fd);
    Bytes expected = {'H', 'E', 'A', 'D'};
    const Bytes animation = build(frames);
    // Two copies, because the loop above wrote once through each of the two names for the
    // descriptor.
    for (int copy = 0; copy < 2; ++copy) {
        expected.insert(expected.end(), animation.begin(), animation.end());
    }
    EXPECT_EQ(ReadBytes(target), expected);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif", "opened.gif"}));

    // The number is no longer in use after the close, so the name leads nowhere, and the message
    // must say that instead of a file being created.
    const Status closed = MakeAnimation(frames, {}, "/dev/fd/" + std::to_string(fd));
    EXPECT_EQ(closed.code, ErrorCode::CannotWrite);
    EXPECT_NE(closed.message.find("is not open"), std::string::npos) << closed.message;
}

TEST_F(MakeOutput, AsDeclaredKeepsWhatEachFileSays)
{
    struct Case {
        const char* name;
        Bytes file;
        Bytes block; // delay 7
    };
    const Bytes pixels = {0, 1, 2, 3};
    // Builds a one-image file with the given control extensions, flags and index each, one after
    // another before the image, so that a case can have several or none.
    const auto withControls = [&](std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> controls) {
        GifBuilder gif;
        gif.screen(2, 2, kPalette);
        for (const auto& [flags, index] : controls) {
            gif.control(flags, 0, index);
        }
        ImageOptions image;
        image.pixels = pixels;
        return gif.image(image).trailer().bytes();
    };
    // Only the flag and the index are taken from the file. Flags 0x0D become 0x09: bit 0 is kept,
    // while the other bits are replaced by Make's own. With the flag clear, the file's index is
    // dropped and 0 is written. Of several extensions the last one counts, whether it sets the
    // flag or clears it.
    const std::vector<Case> cases = {
        {"FlagSet", withControls({{0x01, 2}}), Control(0x09, 7, 2)},
        {"FlagClearWithAnIndex", withControls({{0x00, 2}}), Control(0x08, 7, 0)},
        {"OtherBitsBesideTheFlag", withControls({{0x0D, 1}}), Control(0x09, 7, 1)},
        {"NoControlExtension", m_second, Control(0x08, 7, 0)},
        {"LastExtensionClearsIt", withControls({{0x01, 2}, {0x00, 3}}), Control(0x08, 7, 0)},
        {"LastExtensionSetsIt", withControls({{0x00, 2}, {0x01, 3}}), Control(0x09, 7, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.write("declared.gif", c.file).string();
        // the first file (flag set, index 3) keeps its own colour in every mode of its own
        const Bytes out = build({{m_firstPath, "7"}, {path, "7"}}, AsDeclared());
        EXPECT_EQ(out, expectedOutput(Control(0x09, 7, 3), c.block, c.file));
    }
}

TEST_F(MakeOutput, ShortDelaysAreWrittenAndWarnedAboutWhenAsked)
{
    // After rounding the delays are 0, 1, 2 and 0, the last from "0.4". A warning is due below 2,
    // which makes frames 1, 2 and 4 but not frame 3.
    const std::vector<FrameEntry> frames = {
        {m_firstPath, "0"}, {m_secondPath, "1"}, {m_firstPath, "2"}, {m_secondPath, "0.4"}};
    MakeOptions options;
    Bytes quiet;
    ASSERT_TRUE(BuildAnimation(frames, options, quiet).warnings.empty());
    options.warnShortDelays = true;
    Bytes out;
    const Status result = BuildAnimation(frames, options, out);
    ASSERT_TRUE(result.ok()) << result.message;
    // Asking for warnings must not alter the animation: the short delays are written just as they
    // are without the option.
    EXPECT_EQ(out, quiet);
    ASSERT_EQ(result.warnings.size(), 3u);
    const char* expected[] = {"frame 1 (", "frame 2 (", "frame 4 ("};
    const std::string paths[] = {m_firstPath, m_secondPath, m_secondPath};
    for (std::size_t i = 0; i < 3; ++i) {
        // rfind with position 0 can match at the start only, so this checks that the warning
        // begins with the frame's number and path.
        EXPECT_EQ(result.warnings[i].rfind(expected[i] + paths[i] + "): delay", 0), 0u) << result.warnings[i];
        EXPECT_NE(result.warnings[i].find("as 10"), std::string::npos) << result.warnings[i];
    }
}

// Three images, each after a control extension that sets the transparent flag with index 2,
// the last followed by a control extension that governs no image.
Bytes Animated()
{
    // Flags 0x05 hold the transparent flag and disposal method 1, unlike the 0x09 that Make
    // writes, so kept and rewritten extensions can be told apart. The first pixel differs from
    // image to image for the same reason.
    GifBuilder gif;
    gif.screen(2, 2, kPalette);
    for (std::uint8_t shade = 0; shade < 3; ++shade) {
        ImageOptions image;
        image.pixels = {shade, 1, 2, 3};
        gif.control(0x05, 10, 2).image(image);
    }
    return gif.control(0x01, 0, 2).trailer().bytes();
}

TEST_F(MakeOutput, AnimatedInputIsNamedOnceAndOnlyItsFirstImageTakesTheFrame)
{
    const std::string animated = m_folder.write("anim.gif", Animated()).string();
    const Bytes body = Split(Animated()).body;
    // The animated file is used for frames 2 and 4, and yet one warning is expected, since it is
    // about the file and not about the frame.
    const std::vector<FrameEntry> frames = {
        {m_firstPath, "5"}, {animated, "6"}, {m_secondPath, "7"}, {animated, "8"}};
    for (const MakeOptions& options : {Options(true), AsDeclared()}) {
        const bool declared = options.transparency.value.rule == TransparencyRule::AsDeclared;
        SCOPED_TRACE(declared ? "as declared" : "transparent");
        Bytes out;
        const Status result = BuildAnimation(frames, options, out);
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(result.warnings,
                  std::vector<std::string>{
                      animated + ": 3 images; only the first takes this frame's delay and transparency"});
        // the later images keep their own control extensions, byte for byte
        EXPECT_EQ(out, Concat({Split(m_first).head, Looping(), Control(0x09, 5, 3), Split(m_first).body,
                               Control(0x09, 6, 2), body, Control(declared ? 0x08 : 0x09, 7, 0),
                               Split(m_second).body, Control(0x09, 8, 2), body, Bytes{0x3B}}));
    }
    // without transparency, no image keeps a transparent colour; the extension after the last
    // image governs none and stays as it is
    Bytes opaque = body;
    const GifParts parts = Split(Animated());
    // bodyControls holds offsets of control extensions within the body, here those before the
    // second and third images and the one after the last image. The flags are at offset 3, after
    // 21 F9 04. Going from 0x05 to 0x04 clears the transparent flag and keeps the disposal method;
    // the comparison with the last image's offset spares the trailing extension.
    for (const std::size_t control : parts.bodyControls) {
        if (control < parts.images.back()) {
            opaque[control + 3] = 0x04;
        }
    }
    // Makes sure the loop had all three extensions to look at. With an empty list the expected
    // bytes would be unchanged, and the test would prove less than it seems to.
    ASSERT_EQ(parts.bodyControls.size(), 3u);
    Bytes out;
    const Status result = BuildAnimation(frames, Options(false), out);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(out, Concat({Split(m_first).head, Looping(), Control(0x00, 5, 0), Split(m_first).body,
                           Control(0x00, 6, 0), opaque, Control(0x00, 7, 0), Split(m_second).body,
                           Control(0x00, 8, 0), opaque, Bytes{0x3B}}));
    // Looks at the end of the output once more without the edited copy: the trailing control
    // extension is 8 bytes long, and with the byte before it these 9 bytes must equal the
    // untouched body's last 9. The trailer is left out.
    EXPECT_EQ(Bytes(out.end() - 10, out.end() - 1), Bytes(body.end() - 9, body.end()));

    // files of one image each draw no warning
    Bytes single;
    EXPECT_TRUE(
        BuildAnimation({{m_firstPath, "5"}, {m_secondPath, "5"}}, Options(false), single).warnings.empty());
}

// A file with the given screen whose images lie where `images` say (left, top, width, height).
Bytes ImagesAt(std::uint16_t screenWidth, std::uint16_t screenHeight,
               std::initializer_list<std::array<std::uint16_t, 4>> images)
{
    GifBuilder gif;
    gif.screen(screenWidth, screenHeight, kPalette);
    for (const auto& [left, top, width, height] : images) {
        ImageOptions image;
        image.left = left;
        image.top = top;
        image.width = width;
        image.height = height;
        gif.control(0x00, 5, 0).image(image);
    }
    return gif.trailer().bytes();
}

// The output with bytes 6 to 9 of its head put back to the first file's screen.
Bytes WithScreen(Bytes out, const Bytes& first)
{
    // After the six-byte signature come the width and the height, two bytes each. With these put
    // back, the rest of the output can be compared with the first file's unchanged head. `out` is
    // a copy, so the caller's bytes stay as they were.
    std::copy(first.begin() + 6, first.begin() + 10, out.begin() + 6);
    return out;
}

TEST_F(MakeOutput, ScreenGrowsToTheFarthestEdgeOfEveryImage)
{
    struct Case {
        const char* name;
        Bytes first;
        Bytes later;
        std::uint16_t width, height; // the output's screen
    };
    // An edge is an image's offset plus its size, and each direction grows by itself. An image at
    // 3,1 of size 2 by 2 reaches 5 by 3, so a 4 by 4 screen becomes 5 by 4. The first file's own
    // image counts too: 1 + 3 and 1 + 2 give 4 by 3. 65535 + 2 does not fit into two bytes and is
    // held at 65535.
    const std::vector<Case> cases = {
        {"LaterFileLarger", ImagesAt(2, 2, {{0, 0, 2, 2}}), ImagesAt(6, 5, {{0, 0, 6, 5}}), 6, 5},
        {"LaterImagePlacedBeyond", ImagesAt(4, 4, {{0, 0, 4, 4}}), ImagesAt(4, 4, {{3, 1, 2, 2}}), 5, 4},
        {"OnlyTheHeightGrows", ImagesAt(8, 2, {{0, 0, 8, 2}}), ImagesAt(2, 2, {{0, 3, 2, 2}}), 8, 5},
        {"LaterFilesSecondImage", ImagesAt(4, 4, {{0, 0, 4, 4}}),
         ImagesAt(4, 4, {{0, 0, 2, 2}, {7, 0, 2, 2}}), 9, 4},
        {"FirstFilesOwnImageBeyond", ImagesAt(2, 2, {{1, 1, 3, 2}}), ImagesAt(2, 2, {{0, 0, 2, 2}}), 4, 3},
        {"EdgesBeyondWhatAScreenHolds", ImagesAt(2, 2, {{0, 0, 2, 2}}),
         ImagesAt(2, 2, {{65535, 65534, 2, 1}}), 65535, 65535},
        {"EverythingFits", ImagesAt(6, 6, {{0, 0, 2, 2}}), ImagesAt(3, 3, {{4, 4, 2, 2}}), 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = m_folder.write("first.gif", c.first).string();
        const std::string later = m_folder.write("later.gif", c.later).string();
        const std::vector<FrameEntry> frames = {{first, "5"}, {later, "5"}};
        const Bytes out = build(frames, Options(false));
        // The checks below read bytes 6 to 9, so a shorter output has to end the test here.
        ASSERT_GT(out.size(), 10u);
        // The numbers are stored low byte first; the shift binds more tightly than the |, so this
        // is low + 256 * high.
        EXPECT_EQ(out[6] | out[7] << 8, c.width);
        EXPECT_EQ(out[8] | out[9] << 8, c.height);
        // nothing else changes
        EXPECT_EQ(WithScreen(out, c.first),
                  Concat({Split(c.first).head, Looping(), Control(0x00, 5, 0), Split(c.first).body,
                          Control(0x00, 5, 0), Split(c.later).body, Bytes{0x3B}}));

        const fs::path file = m_folder.path() / "out.gif";
        // The same animation written to disk must have the enlarged screen as well.
        const Status made = MakeAnimation(frames, Options(false), file);
        ASSERT_TRUE(made.ok()) << made.message;
        EXPECT_EQ(ReadBytes(file), out);
    }
}

// Everything written into the FIFO `path`, read by a thread of its own.
class FifoReader {
public:
    // The path is captured by value, as the thread may still need it after the caller's temporary
    // is gone. The thread also keeps `this`, so the object must stay where it is until finish()
    // returns.
    explicit FifoReader(const fs::path& path)
        : m_thread([this, path] {
              const int fd = ::open(path.c_str(), O_RDONLY);
              std::uint8_t chunk[4096];
              ssize_t got = 0;
              // A read gives 0 once every writer has closed its end, and that is what ends the
              // loop. A writing end left open would keep the thread, and so finish(), waiting.
              while (fd >= 0 && (got = ::read(fd, chunk, sizeof chunk)) > 0) {
                  m_bytes.insert(m_bytes.end(), chunk, chunk + got);
              }
              ::close(fd);
          })
    {}
    Bytes finish()
    {
        // The join comes first: until the thread has ended it may still be adding to m_bytes.
        m_thread.join();
        return m_bytes;
    }

private:
    // Declared before the thread so that it is built first; the thread starts during construction
    // and adds to it at once.
    Bytes m_bytes;
    std::thread m_thread;
};

TEST_F(MakeOutput, SpecialFilesAndStreamsAreWrittenInPlace)
{
    // the later file's image is larger: the head's screen must be right before anything is read
    const std::string larger = m_folder.write("larger.gif", ImagesAt(3, 3, {{0, 0, 3, 3}})).string();
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {larger, "6"}};
    const Bytes expected = build(frames);
    // Checks the premise: the low byte of the width is 3, so the larger second file really did
    // change the head that is written first.
    ASSERT_EQ(expected[6], 3);

    const fs::path fifo = m_folder.path() / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Started before Make, which would otherwise wait for a reader when it opens the FIFO, in the
    // only thread there is.
    FifoReader reader(fifo);
    const Status intoFifo = MakeAnimation(frames, {}, fifo);
    ASSERT_TRUE(intoFifo.ok()) << intoFifo.message;
    EXPECT_EQ(reader.finish(), expected);
    EXPECT_TRUE(fs::is_fifo(fifo));

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Opens the reading end a second time through its name under /proc. ends[0] stays open until
    // finish() has returned, so the data is kept even if the thread gets to run only after Make is
    // done.
    FifoReader pipeReader(fs::path("/proc/self/fd") / std::to_string(ends[0]));
    // The descriptor stays the caller's. The test closes ends[1] itself before finish(), since the
    // reader sees the end of the stream only when no writing end is left.
    const Status intoPipe = MakeAnimationInto(frames, {}, ends[1], "standard output");
    ::close(ends[1]);
    ASSERT_TRUE(intoPipe.ok()) << intoPipe.message;
    EXPECT_EQ(pipeReader.finish(), expected);
    ::close(ends[0]);

    // an input that can be read only once, as a shell's <(...) gives it, is read once
    const fs::path input = m_folder.path() / "in.fifo";
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    // Opening the input for writing waits until Make opens it for reading, so this needs its own
    // thread. It supplies the bytes once and leaves; a second pass over the FIFO would find no
    // writer.
    std::thread feeder([&] {
        const Bytes bytes = ReadBytes(larger);
        const int fd = ::open(input.c_str(), O_WRONLY);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    });
    ASSERT_EQ(::pipe(ends), 0);
    FifoReader fedReader(fs::path("/proc/self/fd") / std::to_string(ends[0]));
    const Status fed = MakeAnimationInto({{m_firstPath, "5"}, {input.string(), "6"}}, {}, ends[1], "-");
    ::close(ends[1]);
    feeder.join();
    ASSERT_TRUE(fed.ok()) << fed.message;
    EXPECT_EQ(fedReader.finish(), expected);
    ::close(ends[0]);
    fs::remove(input);

    // The device must take the bytes and still be a device afterwards, not be replaced by a
    // regular file of that name.
    const Status intoNull = MakeAnimation(frames, {}, "/dev/null");
    EXPECT_TRUE(intoNull.ok()) << intoNull.message;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif", "larger.gif", "out.fifo"}));
}

// Everything MakeAnimationInto writes into a pipe, read as it comes; `result` gets its status.
Bytes MadeIntoPipe(const std::vector<FrameEntry>& frames, const MakeOptions& options, MakeStatus& result)
{
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    FifoReader reader(fs::path("/proc/self/fd") / std::to_string(ends[0]));
    result = MakeAnimationInto(frames, options, ends[1], "standard output");
    ::close(ends[1]);
    Bytes got = reader.finish();
    ::close(ends[0]);
    return got;
}

// Compares the streamed output with the one built in memory for inputs that need different
// treatment: bodies changed, loop blocks left out, a table inserted, a frame completed, a file
// repeated.
TEST_F(MakeOutput, StreamsGetTheSameBytesWhetherCopiedFromTheFilesOrReadAgain)
{
    const Bytes screen = GifBuilder().screen(2, 2, kPalette).bytes();
    const Bytes image = Split(m_first).body;
    const Bytes bodyLooped = Concat({screen, image, Application("NETSCAPE2.0", {0x01, 0x03, 0x00}),
                                     Control(0x01, 4, 3), image, Bytes{0x3B}});
    const std::vector<Rgb> otherPalette = {{1, 2, 3}, {4, 5, 6}};
    const std::string animated = m_folder.write("anim.gif", Animated()).string();
    const std::string looped = m_folder.write("looped.gif", bodyLooped).string();
    const std::string other = m_folder.write("other.gif", PlainGif(otherPalette, 1, {0, 1, 1, 0})).string();
    // Loses the trailer, the data terminator and the last data byte, so the stream needs bytes
    // that are not in the file.
    const std::string cut = m_folder.write("cut.gif", Bytes(m_second.begin(), m_second.end() - 3)).string();
    // Larger than the other inputs, so that the head, though written first, has to carry a size
    // found in another file.
    const std::string larger = m_folder.write("larger.gif", ImagesAt(9, 7, {{0, 0, 9, 7}})).string();
    struct Case {
        const char* name;
        std::vector<FrameEntry> frames;
        MakeOptions options;
    };
    const std::vector<Case> cases = {
        // transparency taken out of a later file's images: that file is read again
        {"LaterAnimationWithoutTransparency",
         {{m_firstPath, "5"}, {animated, "6"}, {m_secondPath, "7"}},
         Options(false)},
        // the first file read again writes the head, with the screen the larger file needs
        {"FirstAnimationWithoutTransparency",
         {{animated, "5"}, {larger, "6"}, {animated, "7"}},
         Options(false)},
        {"LoopCountsInsideBodies", {{looped, "5"}, {larger, "6"}, {looped, "7"}}, AsDeclared()},
        // copied runs around an inserted colour table
        {"AnotherPalette", {{m_firstPath, "5"}, {other, "6"}, {m_firstPath, "7"}}, Options(true)},
        {"CutShortAndClosed", {{m_firstPath, "5"}, {cut, "6"}, {m_secondPath, "7"}}, Options(true)},
        {"TheSameFileTwice", {{larger, "5"}, {m_firstPath, "6"}, {m_firstPath, "7"}}, Options(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected = build(c.frames, c.options);
        MakeStatus result;
        const Bytes got = MadeIntoPipe(c.frames, c.options, result);
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(got, expected);

        // a descriptor the system cannot copy into (one opened to append) is written all the same
        const fs::path appended = m_folder.path() / "appended.gif";
        // Starts empty for each case, so the content read back below is this run's output alone.
        const int fd = ::open(appended.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const MakeStatus intoAppended = MakeAnimationInto(c.frames, c.options, fd, "appended.gif");
        ::close(fd);
        ASSERT_TRUE(intoAppended.ok()) << intoAppended.message;
        EXPECT_EQ(ReadBytes(appended), expected);
        fs::remove(appended);
    }
}

// Make of `frames`, the first larger than a pipe holds, into a pipe, with `change` run once every
// file has been read and while the first frame is still being written; what the pipe got.
Bytes MadeWhileChanged(const std::vector<FrameEntry>& frames, const std::function<void()>& change,
                       MakeStatus& result)
{
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    // Make runs in its own thread because it will block on the full pipe while this one makes the
    // change. The thread closes the writing end when it is done, which lets the reading loop below
    // finish.
    std::thread make([&] {
        result = MakeAnimationInto(frames, {}, ends[1], "standard output");
        ::close(ends[1]);
    });
    // once the pipe holds anything, every file has been read; the first frame, larger than the
    // pipe holds, keeps Make writing it until the pipe is read
    Bytes got(1);
    // Waits until the first byte arrives, the sign that Make has begun to write. Only then may the
    // change happen.
    EXPECT_EQ(::read(ends[0], got.data(), 1), 1);
    change();
    std::uint8_t chunk[4096];
    ssize_t count = 0;
    // Empties the pipe, so that Make can go on to the second frame and meet the changed file
    // there.
    while ((count = ::read(ends[0], chunk, sizeof chunk)) > 0) {
        got.insert(got.end(), chunk, chunk + count);
    }
    // `result` is written by the other thread, so it may be read only after this join.
    make.join();
    ::close(ends[0]);
    return got;
}

TEST_F(MakeFailure, StreamCopiesEachFileAsItWasReadOrStopsWhereItWasCutShort)
{
    ImageOptions large;
    // 100,000 bytes of image data are more than the 65,536 a Linux pipe holds by default, so the
    // first frame cannot be written in full until the test starts reading.
    large.afterCodeSize = SubBlocks(Bytes(100'000, 0x55));
    const std::string first =
        m_folder.write("large.gif", GifBuilder().screen(2, 2, kPalette).image(large).trailer().bytes())
            .string();
    const std::vector<FrameEntry> frames = {{first, "5"}, {m_secondPath, "6"}};
    // Built before any change, from the files as Make reads them first.
    const Bytes expected = build(frames);

    // another file put in its place by name: the file that was read is still the one copied
    MakeStatus replaced;
    const Bytes got = MadeWhileChanged(
        frames,
        [&] {
            const fs::path other = m_folder.write("other.gif", m_first);
            // A rename puts another file under the name but leaves the old file's content alone,
            // so a descriptor already open still reaches the original.
            fs::rename(other, m_secondPath);
        },
        replaced);
    ASSERT_TRUE(replaced.ok()) << replaced.message;
    EXPECT_EQ(got, expected);

    // the file itself cut short: Make stops at that frame and says why
    m_folder.write("b.gif", m_second);
    MakeStatus cut;
    MadeWhileChanged(
        frames, [&] { fs::resize_file(m_secondPath, 5); }, cut);
    EXPECT_EQ(cut.code, ErrorCode::CannotRead);
    EXPECT_EQ(cut.failedRow, 1);
    EXPECT_NE(cut.message.find("frame 2: cannot read " + m_secondPath + ": it changed after it was read"),
              std::string::npos)
        << cut.message;
}

TEST_F(MakeFailure, SpecialOutputsSayWhyTheyFailed)
{
    const std::vector<FrameEntry> frames = {{m_firstPath, "5"}, {m_secondPath, "5"}};
    // /dev/full accepts being opened and fails each write with ENOSPC, so this reaches an error
    // during writing without filling a disk.
    const Status full = MakeAnimation(frames, {}, "/dev/full");
    EXPECT_FALSE(full.ok());
    EXPECT_EQ(full.code, ErrorCode::CannotWrite);
    EXPECT_NE(full.message.find("/dev/full"), std::string::npos) << full.message;
    EXPECT_NE(full.message.find("No space left on device"), std::string::npos) << full.message;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // a stream is read in a first pass: a file that cannot be split writes nothing at all
    const std::string text = m_folder.write("text.gif", Bytes{'n', 'o'}).string();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const MakeStatus bad =
        MakeAnimationInto({{m_firstPath, "5"}, {text, "5"}}, {}, ends[1], "standard output");
    ::close(ends[1]);
    EXPECT_EQ(bad.failedRow, 1);
    std::uint8_t byte = 0;
    // With the writing end closed, a read of 0 means the pipe is empty and at its end: not even
    // the first frame's head was sent, although only the second file is bad.
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
    ::close(ends[0]);

    // An empty output name is reported as an output that cannot be written, like the other
    // failures here.
    const Status unnamed = MakeAnimation(frames, {}, "");
    EXPECT_EQ(unnamed.code, ErrorCode::CannotWrite);
}

} // namespace
} // namespace loopsmith::test
