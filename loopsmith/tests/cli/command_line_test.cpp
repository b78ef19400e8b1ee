#include "loopsmith/cli/command_line.h"

#include "loopsmith/core/make.h"
#include "loopsmith/tests/core/gif_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunWith(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = static_cast<int>(RunCommandLine(args, out, err));
    return {status, out.str(), err.str()};
}

class CommandLine : public testing::Test {
protected:
    TempFolder m_folder;
    std::string m_a = m_folder.write("a.gif", PlainGif(kPalette, 1)).string();
    std::string m_b = m_folder.write("b.gif", PlainGif(kPalette, std::nullopt)).string();
    std::string m_out = (m_folder.path() / "out.gif").string();

    Bytes expectedOutput(const std::vector<FrameEntry>& frames, const MakeOptions& options)
    {
        Bytes bytes;
        EXPECT_TRUE(BuildAnimation(frames, options, bytes).ok());
        return bytes;
    }
};

TEST_F(CommandLine, MakeWritesWhatTheWindowsMakeWrites)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<FrameEntry> frames;
        MakeOptions options;
    };
    const std::vector<Case> cases = {
        {"DefaultDelay", {"make", "-o", m_out, m_a, m_b}, {{m_a, "50"}, {m_b, "50"}}, Options(true)},
        {"DelaysApplyToFilesAfter",
         {"make", "-d", "10", m_a, "--delay", "20x", m_b, m_a},
         {{m_a, "10"}, {m_b, "20x"}, {m_a, "20x"}},
         Options(true)},
        {"NoTransparentAndIndex",
         {"make", "--no-transparent", "--index", "7", "-o", m_out, m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(false, "7")},
        {"FilesAfterDoubleDash",
         {"make", "-o", m_out, "--", m_a, m_b},
         {{m_a, "50"}, {m_b, "50"}},
         Options(true)},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (std::find(c.args.begin(), c.args.end(), "-o") == c.args.end()) {
            c.args.insert(c.args.begin() + 1, {"-o", m_out});
        }
        fs::remove(m_out);
        const Outcome run = RunWith(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadBytes(m_out), expectedOutput(c.frames, c.options));
    }
}

TEST_F(CommandLine, DamagedInputIsWrittenWithAWarning)
{
    Bytes cut = PlainGif(kPalette, 1);
    cut.resize(cut.size() - 3); // ends inside its image data
    const std::string path = m_folder.write("cut.gif", cut).string();
    const Outcome run = RunWith({"make", "-o", m_out, m_a, path});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("warning: frame 2 (" + path + ")"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(m_out), expectedOutput({{m_a, "50"}, {path, "50"}}, Options(true)));
}

TEST_F(CommandLine, HelpExplainsMake)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"make", "--help"}}) {
        SCOPED_TRACE(args.back());
        const Outcome run = RunWith(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("make -o OUT"), std::string::npos);
        EXPECT_NE(run.out.find("--no-transparent"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CommandLine, MistakesAndFailuresWriteNothing)
{
    const std::string text = m_folder.write("text.gif", {'n', 'o'}).string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"NoCommand", {}, 2, "no command"},
        {"UnknownCommand", {"join", m_a, m_b}, 2, "unknown command 'join'"},
        {"UnknownOption", {"make", "-o", m_out, "--loop", m_a, m_b}, 2, "unknown option '--loop'"},
        {"MissingValue", {"make", "-o", m_out, m_a, m_b, "-d"}, 2, "'-d' needs a value"},
        {"NoOutput", {"make", m_a, m_b}, 2, "-o OUT"},
        {"OneFile", {"make", "-o", m_out, m_a}, 2, "two or more"},
        {"BadDelay", {"make", "-o", m_out, m_a, "-d", "-5", m_b}, 1, "frame 2 (" + m_b + "): delay"},
        {"BadIndex", {"make", "-o", m_out, "--index", "300", m_a, m_b}, 1, "index \"300\""},
        {"NotAGif", {"make", "-o", m_out, m_a, text}, 1, "frame 2 (" + text + "): not a GIF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
