// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/cli/command_line.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/make.h"
#include "loopsmith/encode/encoded_make.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

// Runs the program's command line inside the test process and checks its exit status, its standard
// output and its standard error, along with the file or folder it leaves behind. Tests that need
// files share a fixture holding two small GIFs and an output path in a temporary folder. A run
// passes through RunWith, and the file it wrote is then compared with bytes built in the test,
// mostly by calling the engine or the encoder directly. What these tests pin is thus how arguments
// become frames, options and messages, rather than the encoding itself.
const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Hands string streams to RunCommandLine in place of the real ones, so that a test can compare
// each stream's text exactly. The status becomes a plain int so that it can be set beside the
// expected 0, 1 or 2.
Outcome RunWith(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = static_cast<int>(RunCommandLine(args, out, err));
    return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture for each test, so no test sees files written by another.
// m_folder must stay the first member: the paths below are initialised from it in the order of
// declaration. a.gif is made with transparent index 1 and b.gif with none, so that keeping what a
// file declares gives different results for the two. m_out only names a path; nothing is written
// there yet.
class CommandLine : public testing::Test {
protected:
    TempFolder m_folder;
    std::string m_a = m_folder.write("a.gif", PlainGif(kPalette, 1)).string();
    std::string m_b = m_folder.write("b.gif", PlainGif(kPalette, std::nullopt)).string();
    std::string m_out = (m_folder.path() / "out.gif").string();

    // The bytes the engine gives for the same frames and options without the command line. The
    // check is an EXPECT because GoogleTest's ASSERT macros return without a value, which a
    // function returning Bytes does not allow.
    Bytes expectedOutput(const std::vector<FrameEntry>& frames, const MakeOptions& options)
    {
        Bytes bytes;
        EXPECT_TRUE(BuildAnimation(frames, options, bytes).ok());
        return bytes;
    }
};

// Each case pairs arguments with the frames and options they should turn into. A file given before
// any delay gets 50, and a delay holds for the files after it until the next one: "-d 10 a --delay
// 20x b a" gives 10, 20x, 20x. The delay stays text, so "20x" must reach the engine unchanged. An
// index alone turns transparency on, but an explicit --no-transparent still wins over it.
TEST_F(CommandLine, MakeWritesWhatTheEngineWritesInEachMode)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<FrameEntry> frames;
        MakeOptions options;
    };
    const std::vector<Case> cases = {
        {"DefaultDelay", {"make", "-o", m_out, m_a, m_b}, {{m_a, "50"}, {m_b, "50"}}, AsDeclared()},
        {"DelaysApplyToFilesAfter",
         {"make", "-d", "10", m_a, "--delay", "20x", m_b, m_a},
         {{m_a, "10"}, {m_b, "20x"}, {m_a, "20x"}},
         AsDeclared()},
        {"Transparent", {"make", "--transparent", m_a, m_b}, {{m_a, "50"}, {m_b, "50"}}, Options(true)},
        {"NoTransparent", {"make", "--no-transparent", m_a, m_b}, {{m_a, "50"}, {m_b, "50"}}, Options(false)},
        {"TheLastOfTheTwoHolds",
         {"make", "--no-transparent", "--transparent", m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(true)},
        {"NoTransparentAndIndex",
         {"make", "--no-transparent", "--index", "7", "-o", m_out, m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(false, "7")},
        {"IndexAloneMeansTransparent",
         {"make", "--index", "7", m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(true, "7")},
        {"TransparentAndIndex",
         {"make", "--index", "7", "--transparent", m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(true, "7")},
        {"FilesAfterDoubleDash",
         {"make", "-o", m_out, "--", m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         AsDeclared()},
    };
    // Taken by value, as the arguments may be changed below.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (std::find(c.args.begin(), c.args.end(), "-o") == c.args.end()) {
            // Goes right after "make", so it comes before the files and options under test and
            // cannot separate a delay from its file.
            c.args.insert(c.args.begin() + 1, {"-o", m_out});
        }
        // Without this, a run that wrote nothing could pass on the file left by the case before.
        fs::remove(m_out);
        const Outcome run = RunWith(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadBytes(m_out), expectedOutput(c.frames, c.options));
    }
}

TEST_F(CommandLine, DefaultKeepsWhatEachFileDeclares)
{
    // as ImageMagick writes them: a control extension with the flag clear and index 0
    const Bytes flagClear =
        GifBuilder().screen(2, 2, kPalette).control(0x00, 0, 0).image({}).trailer().bytes();
    const std::string clear = m_folder.write("clear.gif", flagClear).string();
    const Outcome run = RunWith({"make", "-o", m_out, m_a, clear, m_b});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected file is put together by hand here, so this test does not lean on
    // BuildAnimation: the first file's head, one looping block, then a new control block before
    // each body. 0x09 and 0x08 differ only in the lowest bit, the transparency flag.
    const auto parts = [](const std::string& path) { return ReadGifParts(fs::path(path)).value; };
    // a.gif sets the flag with index 1; the others have no transparent colour
    EXPECT_EQ(ReadBytes(m_out),
              Concat({parts(m_a).head, Bytes(LoopingBlock().begin(), LoopingBlock().end()),
                      Control(0x09, 50, 1), parts(m_a).body, Control(0x08, 50, 0), parts(clear).body,
                      Control(0x08, 50, 0), parts(m_b).body, Bytes{0x3B}}));
}

// Delays 0 and 1 each bring a warning and 2 does not, so three frames give two lines. Frames are
// counted from 1 in the messages. A warning changes neither the status nor the delay written.
TEST_F(CommandLine, ShortDelaysAreWarnedAboutOncePerFrame)
{
    const Outcome run = RunWith({"make", "-o", m_out, "-d", "0", m_a, "-d", "1", m_b, "-d", "2", m_a});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    std::istringstream lines(run.err);
    std::vector<std::string> warnings;
    for (std::string line; std::getline(lines, line);) {
        warnings.push_back(line);
    }
    ASSERT_EQ(warnings.size(), 2u) << run.err;
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the line and leaves the rest of its wording free.
    EXPECT_EQ(warnings[0].rfind("loopsmith: warning: frame 1 (" + m_a + "): delay 0", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("loopsmith: warning: frame 2 (" + m_b + "): delay 1", 0), 0u) << warnings[1];
    EXPECT_EQ(ReadBytes(m_out),
              expectedOutput({{m_a, "0"}, {m_b, "1"}, {m_a, "2"}}, AsDeclared())); // written as asked
}

// anim.gif is given twice but reported once, at its first place, and the single-image files bring
// no line. The whole of standard error is compared, so an extra or reordered line fails the test.
TEST_F(CommandLine, EachAnimatedInputGetsOneLineOnStandardError)
{
    GifBuilder twice;
    twice.screen(2, 2, kPalette).control(0x01, 10, 1).image({}).control(0x01, 10, 1).image({});
    const std::string anim = m_folder.write("anim.gif", twice.trailer().bytes()).string();
    GifBuilder thrice;
    thrice.screen(2, 2, kPalette).image({}).image({}).image({});
    const std::string three = m_folder.write("three.gif", thrice.trailer().bytes()).string();
    const Outcome run = RunWith({"make", "--no-transparent", "-o", m_out, m_a, anim, three, anim, m_b});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "loopsmith: warning: " + anim +
                           ": 2 images; only the first takes this frame's delay and transparency\n"
                           "loopsmith: warning: " +
                           three + ": 3 images; only the first takes this frame's delay and transparency\n");
}

// An output ending in .webp chooses WebP without an option, and --optimize changes nothing there.
// The expected bytes come from EncodeAnimation with the options each case names; where no effort
// is named, the default of EncodeOptions applies.
TEST_F(CommandLine, OptimizeSmallestAndWebPWriteWhatTheEncodersWrite)
{
    const std::string webp = (m_folder.path() / "out.webp").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string output;
        EncodeOptions encode;
    };
    const std::vector<Case> cases = {
        {"Optimize", {"make", "--optimize", "-o", m_out, m_a, m_b}, m_out, {OutputKind::OptimizedGif}},
        {"Smallest",
         {"make", "-o", m_out, "--smallest", m_a, m_b},
         m_out,
         {OutputKind::OptimizedGif, Effort::Smallest}},
        {"WebPByItsEnding", {"make", "-o", webp, m_a, m_b}, webp, {OutputKind::WebP}},
        {"WebPIsOptimisedAnyway", {"make", "--optimize", "-o", webp, m_a, m_b}, webp, {OutputKind::WebP}},
        {"SmallestWebP",
         {"make", "--smallest", "-o", webp, m_a, m_b},
         webp,
         {OutputKind::WebP, Effort::Smallest}},
    };
    MakeOptions options = AsDeclared();
    options.warnShortDelays = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunWith(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        Bytes expected;
        const EncodedStatus encoded =
            EncodeAnimation({{m_a, "50"}, {m_b, "50"}}, options, c.encode, expected);
        ASSERT_TRUE(encoded.ok());
        EXPECT_EQ(ReadBytes(c.output), expected);
        // two 2x2 frames: the optimised GIF is smaller than any WebP of them, and a line says so
        const std::string note =
            c.encode.kind == OutputKind::WebP ? "loopsmith: " + SmallerGifNote(encoded) + "\n" : "";
        EXPECT_EQ(run.err, note);
    }
}

// Only the first argument decides: "make" or an option, even an unknown one, is a command, while a
// file name, an empty text or no argument is not. "a.gif make" is therefore two files, and
// "./make" is the way to name a file called make.
TEST(CommandLineOrWindow, CommandsRunHereAndFilesGoToTheWindow)
{
    struct Case {
        std::vector<std::string> args;
        bool command;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{"a.gif"}, false},
        {{"./make"}, false},
        {{"a.gif", "make"}, false},
        {{""}, false},
        {{"make"}, true},
        {{"make", "-o", "x.gif", "a.gif", "b.gif"}, true},
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--bogus"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        EXPECT_EQ(IsCommand(c.args), c.command);
    }
}

// Damage is no failure: the status stays 0, the warning names the frame and its file, and the
// output equals what the engine makes of the same cut file.
TEST_F(CommandLine, DamagedInputIsWrittenWithAWarning)
{
    Bytes cut = PlainGif(kPalette, 1);
    cut.resize(cut.size() - 3); // ends inside its image data
    const std::string path = m_folder.write("cut.gif", cut).string();
    const Outcome run = RunWith({"make", "-o", m_out, m_a, path});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning: frame 2 (" + path + ")"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(m_out), expectedOutput({{m_a, "50"}, {path, "50"}}, AsDeclared()));
}

TEST_F(CommandLine, HelpExplainsMake)
{
    // The first element spells out its type because the type of the list is deduced from it; the
    // bare braces after it have none of their own.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"make", "--help"}}) {
        SCOPED_TRACE(args.back());
        const Outcome run = RunWith(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("make -o OUT"), std::string::npos);
        // One of these texts spans a line break with its indentation, so wrapping the help
        // differently fails the test even when its words stay the same.
        for (const char* explained :
             {"--transparent", "--no-transparent", "--index", "declares", "0 or 1", ".OUT.tmp-XXXXXXXX",
              "'-'", "./make", "taken even when that block's transparency\n                      flag is off",
              "index 0 only for a file without a control block", "--optimize", "--smallest", ".webp"}) {
            EXPECT_NE(run.out.find(explained), std::string::npos) << explained;
        }
        EXPECT_EQ(run.err, "");
    }
}

// Status 2 marks arguments that cannot be understood or are incomplete; status 1 marks a bad delay
// or index value, an unreadable input or a failed write. Each message is matched as a part of
// standard error, so the text around it may change.
TEST_F(CommandLine, MistakesAndFailuresWriteNothing)
{
    const std::string text = m_folder.write("text.gif", {'n', 'o'}).string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // On Linux, /dev/full opens normally but refuses each write for want of space, which brings on
    // a write failure without filling a disk.
    const std::vector<Case> cases = {
        {"NoCommand", {}, 2, "no command"},
        {"UnknownCommand", {"join", m_a, m_b}, 2, "unknown command 'join'"},
        {"UnknownOption", {"make", "-o", m_out, "--loop", m_a, m_b}, 2, "unknown option '--loop'"},
        {"MissingValue", {"make", "-o", m_out, m_a, m_b, "-d"}, 2, "'-d' needs a value"},
        {"TrailingDelay", {"make", "-o", m_out, m_a, m_b, "-d", "40"}, 2, "'-d 40' is followed by no file"},
        {"TrailingLongDelay",
         {"make", "--delay", "5", m_a, m_b, "--delay", "40", "-o", m_out},
         2,
         "'--delay 40' is followed by no file"},
        {"NoOutput", {"make", m_a, m_b}, 2, "-o OUT"},
        {"EmptyOutput", {"make", "-o", "", m_a, m_b}, 2, "'-o' needs a file name"},
        {"EmptyLongOutput", {"make", "--output", "", m_a, m_b}, 2, "'--output' needs a file name"},
        {"OneFile", {"make", "-o", m_out, m_a}, 2, "two or more"},
        {"EmptyFileName", {"make", "-o", m_out, m_a, ""}, 2, "frame 2: an empty text names no GIF file"},
        {"EmptyFileNameAfterDashes", {"make", "-o", m_out, "--", "", m_b}, 2, "frame 1: an empty text"},
        {"BadDelay", {"make", "-o", m_out, m_a, "-d", "-5", m_b}, 1, "frame 2 (" + m_b + "): delay"},
        {"BadIndex", {"make", "-o", m_out, "--index", "300", m_a, m_b}, 1, "index \"300\""},
        {"NotAGif", {"make", "-o", m_out, m_a, text}, 1, "frame 2 (" + text + "): not a GIF file"},
        {"FullDevice", {"make", "-o", "/dev/full", m_a, m_b}, 1, "/dev/full: write failed: No space left"},
        {"Folder",
         {"make", "-o", m_folder.path().string(), m_a, m_b},
         1,
         m_folder.path().string() + ": it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the folder's names before and after catches a leftover temporary file as well
        // as an output that should not exist.
        const auto before = m_folder.names();
        const Outcome run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(m_folder.names(), before);
    }
}

} // namespace
} // namespace loopsmith::test
