#include "loopsmith/core/make.h"

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/tests/core/gif_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

Bytes Block(std::uint8_t flags, std::uint16_t delay, std::uint8_t index)
{
    return {0x21,
            0xF9,
            0x04,
            flags,
            static_cast<std::uint8_t>(delay & 0xFF),
            static_cast<std::uint8_t>(delay >> 8),
            index,
            0x00};
}

Bytes Looping()
{
    return Bytes(LoopingBlock().begin(), LoopingBlock().end());
}

GifParts Split(const Bytes& file)
{
    return ReadGifParts(std::span<const std::uint8_t>(file)).value;
}

TEST(ControlBlock, CarriesDelayAndTransparency)
{
    struct Case {
        std::int16_t delay;
        std::uint8_t index;
        bool transparent;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {50, 3, true, {0x21, 0xF9, 0x04, 0x09, 0x32, 0x00, 0x03, 0x00}},
        {300, 0, true, {0x21, 0xF9, 0x04, 0x09, 0x2C, 0x01, 0x00, 0x00}},
        {300, 7, false, {0x21, 0xF9, 0x04, 0x00, 0x2C, 0x01, 0x00, 0x00}},
        {32767, 255, true, {0x21, 0xF9, 0x04, 0x09, 0xFF, 0x7F, 0xFF, 0x00}},
        {0, 15, true, {0x21, 0xF9, 0x04, 0x09, 0x00, 0x00, 0x0F, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " " << int{c.index} << " " << c.transparent);
        const auto block = MakeControlBlock(c.delay, c.index, c.transparent);
        EXPECT_EQ(Bytes(block.begin(), block.end()), c.expected);
    }
}

TEST(ControlBlock, LoopingBlockLoopsForEver)
{
    const Bytes expected = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                            'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Looping(), expected);
}

class MakeOutput : public testing::Test {
protected:
    TempFolder m_folder;
    // index 3 in its own control extension, the other without one
    const Bytes m_first = PlainGif(kPalette, 3, {0, 1, 2, 3});
    const Bytes m_second = PlainGif(kPalette, std::nullopt, {3, 2, 1, 0});
    std::string m_firstPath = m_folder.write("a.gif", m_first).string();
    std::string m_secondPath = m_folder.write("b.gif", m_second).string();

    Bytes build(const std::vector<FrameEntry>& frames, const MakeOptions& options = {})
    {
        Bytes out;
        const Status result = BuildAnimation(frames, options, out);
        EXPECT_TRUE(result.ok()) << result.message;
        return out;
    }
    Bytes expectedOutput(const Bytes& firstBlock, const Bytes& secondBlock, const Bytes& secondFile)
    {
        return Concat({Split(m_first).head, Looping(), firstBlock, Split(m_first).body, secondBlock,
                       Split(secondFile).body, Bytes{0x3B}});
    }
};

TEST_F(MakeOutput, JoinsHeadLoopBlocksAndBodies)
{
    struct Case {
        const char* name;
        MakeOptions options;
        const char* delay1;
        const char* delay2;
        Bytes block1;
        Bytes block2;
    };
    const std::vector<Case> cases = {
        {"OwnIndices", Options(true), "50", "100", Block(0x09, 50, 3), Block(0x09, 100, 0)},
        {"TransparencyOff", Options(false), "50", "100", Block(0x00, 50, 0), Block(0x00, 100, 0)},
        {"SpecifiedIndex", Options(true, "15"), "50", "100", Block(0x09, 50, 15), Block(0x09, 100, 15)},
        {"SpecifiedIndexTransparencyOff", Options(false, "15"), "50", "100", Block(0x00, 50, 0),
         Block(0x00, 100, 0)},
        {"Delay300AndLetters", Options(true), "300", "abc", Block(0x09, 300, 3), Block(0x09, 0, 0)},
        {"DelayTextsReadAsLeadingNumbers", Options(true, "&HF"), " 1 2x", "2.5", Block(0x09, 12, 15),
         Block(0x09, 2, 15)},
        {"HalvesGoToEven", Options(true, "6.5"), "3.5", "32767.4", Block(0x09, 4, 6), Block(0x09, 32767, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes out = build({{m_firstPath, c.delay1}, {m_secondPath, c.delay2}}, c.options);
        EXPECT_EQ(out, expectedOutput(c.block1, c.block2, m_second));
    }
}

TEST_F(MakeOutput, KeepsGif87aAndRepeatsTheSameFile)
{
    Bytes old = m_first;
    old[4] = '7';
    const std::string path = m_folder.write("old.gif", old).string();
    const Bytes out = build({{path, "10"}, {path, "20"}});
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF87a");
    const GifParts parts = Split(old);
    EXPECT_EQ(out, Concat({parts.head, Looping(), Block(0x09, 10, 3), parts.body, Block(0x09, 20, 3),
                           parts.body, Bytes{0x3B}}));
}

TEST_F(MakeOutput, LaterFileWithAnotherPaletteGetsItAsLocalTable)
{
    const std::vector<Rgb> other = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    const Bytes third = PlainGif(other, 1, {0, 1, 2, 3});
    const std::string path = m_folder.write("c.gif", third).string();
    const Bytes out = build({{m_firstPath, "5"}, {path, "5"}});
    const Bytes body = Split(third).body;
    // descriptor with the local-table flag and size bits, then the table, then the same LZW data
    Bytes mended(body.begin(), body.begin() + 9);
    mended.push_back(0x81);
    const Bytes table = TableBytes(other);
    mended.insert(mended.end(), table.begin(), table.end());
    mended.insert(mended.end(), body.begin() + 10, body.end());
    EXPECT_EQ(out, Concat({Split(m_first).head, Looping(), Block(0x09, 5, 3), Split(m_first).body,
                           Block(0x09, 5, 1), mended, Bytes{0x3B}}));
}

TEST_F(MakeOutput, FileEndingInsideABlockIsCopiedAndWarnedAbout)
{
    Bytes cut = m_second;
    cut.resize(cut.size() - 3); // trailer, data terminator and the last data byte gone
    const std::string path = m_folder.write("cut.gif", cut).string();
    Bytes out;
    const Status result = BuildAnimation({{m_firstPath, "5"}, {path, "5"}}, {}, out);
    ASSERT_TRUE(result.ok()) << result.message;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("frame 2 (" + path + ")"), std::string::npos) << result.warnings[0];
    EXPECT_EQ(out, Concat({Split(m_first).head, Looping(), Block(0x09, 5, 3), Split(m_first).body,
                           Block(0x09, 5, 0), Split(cut).body, Bytes{0x3B}}));
    EXPECT_TRUE(BuildAnimation({{m_firstPath, "5"}, {m_secondPath, "5"}}, {}, out).warnings.empty());
}

struct FailCase {
    const char* name;
    std::vector<FrameEntry> frames;
    MakeOptions options;
    int failedRow;
    std::vector<std::string> messageHolds;
};

class MakeFailure : public MakeOutput {
protected:
    std::vector<FailCase> failCases()
    {
        const std::string text = m_folder.write("text.gif", Bytes{'h', 'e', 'l', 'l', 'o'}).string();
        const std::string missing = (m_folder.path() / "missing.gif").string();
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
             {"frame 3", missing, "cannot read", "No such file"}},
        };
    }
};

TEST_F(MakeFailure, InMemoryNamesTheFrameAndGivesNothing)
{
    for (const FailCase& c : failCases()) {
        SCOPED_TRACE(c.name);
        Bytes out = {1, 2, 3};
        const Status result = BuildAnimation(c.frames, c.options, out);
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
    for (const FailCase& c : failCases()) {
        SCOPED_TRACE(c.name);
        const auto before = m_folder.names();
        const Status result = MakeAnimation(c.frames, c.options, output);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failedRow, c.failedRow);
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
    const Bytes expected = build({{m_firstPath, "5"}, {m_secondPath, "6"}});
    const Status result = MakeAnimation({{m_firstPath, "5"}, {m_secondPath, "6"}}, {}, m_firstPath);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(ReadBytes(m_firstPath), expected);
}

TEST_F(MakeOutput, LinkedOutputWritesThroughTheLink)
{
    const fs::path real = m_folder.write("real.gif", Bytes{'o', 'l', 'd'});
    const fs::path link = m_folder.path() / "link.gif";
    fs::create_symlink(real, link);
    const Status result = MakeAnimation({{m_firstPath, "5"}, {m_secondPath, "6"}}, {}, link);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), build({{m_firstPath, "5"}, {m_secondPath, "6"}}));
}

} // namespace
} // namespace loopsmith::test
