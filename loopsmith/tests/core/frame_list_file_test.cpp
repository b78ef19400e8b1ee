// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/frame_list_file.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

// Each char is taken over as one byte with no decoding, so text with bytes such as 0xE9 that are
// not UTF-8 reaches the file unchanged.
Bytes AsBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The reverse of AsBytes: file contents become a string, so that a test can compare them with a
// literal.
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The index is stored whatever the rule is, so callers whose rule takes no index pass 0. The
// frames come by value and are moved into the list, which keeps their order and any duplicates.
FrameListFile ListOf(TransparencyRule rule, std::uint8_t index, std::vector<FrameEntry> frames)
{
    FrameListFile list;
    list.transparency.rule = rule;
    list.transparency.index = index;
    list.frames = std::move(frames);
    return list;
}

// Parsing is tested on text alone: the test creates neither /lists nor the files named, and
// parsing must still succeed. Relative names are joined to the folder given and tidied, so
// "../up.gif" in /lists becomes /up.gif, while an absolute name stays as it is.
TEST(FrameListFile, GoodFilesGiveTheirTransparencyAndFramesInOrder)
{
    struct Case {
        const char* name;
        const char* text;
        TransparencyRule rule;
        int index;
        std::vector<FrameEntry> frames;
    };
    // A frame line is split at its first tab, so a later tab belongs to the name: "5", tab,
    // "a\xE9", tab, "b.gif" gives the delay 5 and a name with a tab inside. The delay stays text,
    // which is why "20abc" comes through whole. The carriage return case has one after the heading
    // alone.
    const std::vector<Case> cases = {
        {"no frames, no final line break",
         "# loopsmith frame list 1; transparency: none",
         TransparencyRule::None,
         0,
         {}},
        {"relative and absolute paths",
         "# loopsmith frame list 1; transparency: "
         "as-declared\n50\ta.gif\n7\tsub/b.gif\n100\t/elsewhere/c.gif\n",
         TransparencyRule::AsDeclared,
         0,
         {{"/lists/a.gif", "50"}, {"/lists/sub/b.gif", "7"}, {"/elsewhere/c.gif", "100"}}},
        {"each index; blank lines skipped; a delay kept as typed",
         "# loopsmith frame list 1; transparency: each-index\n\n20abc\ta.gif\n\n",
         TransparencyRule::EachIndex,
         0,
         {{"/lists/a.gif", "20abc"}}},
        {"a chosen index",
         "# loopsmith frame list 1; transparency: index 255\n5\t../up.gif\n",
         TransparencyRule::ChosenIndex,
         255,
         {{"/up.gif", "5"}}},
        {"a heading written on another system",
         "# loopsmith frame list 1; transparency: index 0\r\n5\ta.gif\n",
         TransparencyRule::ChosenIndex,
         0,
         {{"/lists/a.gif", "5"}}},
        {"a name that is not UTF-8 and holds a tab",
         "# loopsmith frame list 1; transparency: none\n5\ta\xE9\tb.gif\n",
         TransparencyRule::None,
         0,
         {{"/lists/a\xE9\tb.gif", "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<FrameListFile> parsed = ParseFrameList(c.text, "/lists");
        ASSERT_TRUE(parsed.ok()) << parsed.message;
        EXPECT_EQ(parsed.value.transparency.rule, c.rule);
        EXPECT_EQ(parsed.value.transparency.index, c.index);
        // The loop below indexes the parsed frames by the expected count, so a differing count has
        // to stop the test here.
        ASSERT_EQ(parsed.value.frames.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(parsed.value.frames[i].path, c.frames[i].path);
            EXPECT_EQ(parsed.value.frames[i].delayText, c.frames[i].delayText);
        }
    }
}

TEST(FrameListFile, BadFilesAreRefusedNamingTheLineAndTheCause)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "line 1: not a frame list heading"},
        {"GIF89a", "line 1: not a frame list heading"},
        {"# loopsmith frame list 2; transparency: none\n", "line 1: a frame list of another version"},
        {"# loopsmith frame list 1; transparency: some\n", "line 1: unknown transparency \"some\""},
        {"# loopsmith frame list 1; transparency: index 256\n",
         "line 1: the index \"256\" is not a whole number from 0 to 255"},
        {"# loopsmith frame list 1; transparency: index -1\n",
         "line 1: the index \"-1\" is not a whole number from 0 to 255"},
        {"# loopsmith frame list 1; transparency: index \n",
         "line 1: the index \"\" is not a whole number from 0 to 255"},
        {"# loopsmith frame list 1; transparency: index 1x\n",
         "line 1: the index \"1x\" is not a whole number from 0 to 255"},
        {"# loopsmith frame list 1; transparency: none\n50\ta.gif\n50 a.gif\n",
         "line 3: no tab after the delay"},
        {"# loopsmith frame list 1; transparency: none\n\n\ta.gif\n", "line 3: no delay before the tab"},
        {"# loopsmith frame list 1; transparency: none\n50\t\n", "line 2: no file after the tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<FrameListFile> parsed = ParseFrameList(c.text, "/lists");
        EXPECT_EQ(parsed.code, ErrorCode::BadFrameList);
        EXPECT_EQ(parsed.message, c.message);
        EXPECT_TRUE(parsed.value.frames.empty());
    }
}

// A list written and read again gives the same frames, by their bytes; a file below the list's
// folder is written relative to it, so that the folder can be moved with its list.
TEST(FrameListFile, WrittenListsReadBackAndMoveWithTheirFolder)
{
    TempFolder folder;
    fs::create_directory(folder.path() / "frames");
    // The name holds a byte that is not UTF-8 and a control character, to show that names go
    // through as raw bytes. In such literals a hex escape takes in every hex digit after it, so
    // the character that follows must not be one; here it is a dot.
    const std::string odd = (folder.path() / "frames" / "a\xE9\x01.gif").native();
    const std::string plain = folder.write("b.gif", PlainGif({{0, 0, 0}, {1, 1, 1}}, std::nullopt)).native();
    folder.write("frames/a\xE9\x01.gif", PlainGif({{0, 0, 0}, {1, 1, 1}}, 1));
    const std::string outside = "/nonexistent-folder/c.gif";
    const std::string file = (folder.path() / "set.lsl").native();
    // The same file stands first and last with different delays, so merging duplicates or losing
    // the order would show.
    const FrameListFile list =
        ListOf(TransparencyRule::ChosenIndex, 7, {{odd, "50"}, {plain, "0"}, {outside, "20abc"}, {odd, "1"}});
    const Status written = WriteFrameList(file, list);
    ASSERT_TRUE(written.ok()) << written.message;
    // The whole text is compared: both files below the list's folder lose that folder from their
    // names, and the one outside keeps its absolute path.
    EXPECT_EQ(AsText(ReadBytes(file)),
              "# loopsmith frame list 1; transparency: index 7\n"
              "50\tframes/a\xE9\x01.gif\n0\tb.gif\n20abc\t/nonexistent-folder/c.gif\n"
              "1\tframes/a\xE9\x01.gif\n");

    const fs::path moved = folder.path() / "moved";
    fs::create_directory(moved);
    fs::rename(file, moved / "set.lsl");
    // The list and the frames folder move together, so "frames/..." must now resolve below the new
    // folder.
    fs::rename(folder.path() / "frames", moved / "frames");
    const Result<FrameListFile> read = ReadFrameList((moved / "set.lsl").native());
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.value.transparency.rule, TransparencyRule::ChosenIndex);
    EXPECT_EQ(read.value.transparency.index, 7);
    // Entries up to index 3 are read below, so a shorter list must end the test here.
    ASSERT_EQ(read.value.frames.size(), 4u);
    EXPECT_EQ(read.value.frames[0].path, (moved / "frames" / "a\xE9\x01.gif").native());
    EXPECT_EQ(read.value.frames[3].delayText, "1");
    // b.gif stayed behind: the moved list names it where the list now lies, missing there
    EXPECT_EQ(read.value.frames[1].path, (moved / "b.gif").native());
    // Missing files give warnings, in frame order, while the read itself succeeds.
    EXPECT_EQ(read.warnings, (std::vector<std::string>{(moved / "b.gif").native() + ": no such file",
                                                       outside + ": no such file"}))
        << "a missing file stays in the list and is named";
}

// Each refused value would break the line format: a line break in a name would split its entry in
// two, a delay "5\t6" would read back as 5 with the 6 joined to the name, and an empty delay is
// refused by the parser.
TEST(FrameListFile, WhatTheFormatCannotHoldIsRefusedByNameAndTheOldFileKept)
{
    TempFolder folder;
    const std::string file = folder.write("set.lsl", AsBytes("old")).native();
    struct Case {
        FrameEntry frame;
        const char* named;
    };
    const Case cases[] = {
        {{"/x/new\nline.gif", "5"}, "frame 2 (/x/new\nline.gif): a file name holding a line break"},
        {{"/x/a.gif", "5\t6"}, "frame 2 (/x/a.gif): an empty delay, or one holding a tab"},
        {{"/x/a.gif", ""}, "frame 2 (/x/a.gif): an empty delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The bad frame follows a good one, so the message has to say frame 2, counting from 1.
        const Status written =
            WriteFrameList(file, ListOf(TransparencyRule::None, 0, {{"/x/ok.gif", "5"}, c.frame}));
        EXPECT_EQ(written.code, ErrorCode::BadFrameList);
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // message begins with the expected text; the last case gives only part of it.
        EXPECT_EQ(written.message.rfind(c.named, 0), 0u) << written.message;
        EXPECT_EQ(AsText(ReadBytes(file)), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"set.lsl"}) << "no temporary file is left";
    }
}

TEST(FrameListFile, ReadingRefusesWhatIsNoRegularFileWithoutWaiting)
{
    TempFolder folder;
    const std::string fifo = (folder.path() / "pipe.lsl").native();
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bad =
        folder.write("bad.lsl", AsBytes("# loopsmith frame list 1; transparency: odd\n")).native();
    struct Case {
        std::string file;
        ErrorCode code;
        std::string message;
    };
    const Case cases[] = {
        {fifo, ErrorCode::CannotRead, "cannot read " + fifo + ": it is not a regular file"},
        {folder.path().native(), ErrorCode::CannotRead,
         "cannot read " + folder.path().native() + ": it is a folder"},
        {(folder.path() / "none.lsl").native(), ErrorCode::CannotRead,
         "cannot read " + (folder.path() / "none.lsl").native() + ": No such file or directory"},
        {bad, ErrorCode::BadFrameList, bad + ": line 1: unknown transparency \"odd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result<FrameListFile> read = ReadFrameList(c.file);
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.message, c.message);
    }
}

} // namespace
} // namespace loopsmith::test
