// SPDX-License-Identifier: GPL-3.0-or-later
// The built loopsmith program run as a user runs it: without Qt, into standard output, under
// interrupts and file size limits, and handing files to the window's program.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "loopsmith/core/make.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}};

struct Finished {
    int exitStatus = -1;    // when it exited
    int signal = 0;         // when a signal ended it
    long peakKilobytes = 0; // the most memory it held at once
    Bytes out;
    std::string err;
};

// Starts `program` with `args` in a child, its output and errors going to files in `folder`;
// `prepare` runs in the child before the program starts.
pid_t Start(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
            const std::vector<std::string>& environment = {}, const std::function<void()>& prepare = {})
{
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    const int out = ::open((folder / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // as a terminal's shell starts it: an ignored signal (this test process may ignore SIGXFSZ
    // after running Make itself) would stay ignored across exec
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        std::signal(signal, SIG_DFL);
    }
    for (const std::string& variable : environment) {
        ::putenv(const_cast<char*>(variable.c_str()));
    }
    if (prepare) {
        prepare();
    }
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(126);
}

Finished Finish(pid_t child, const fs::path& folder)
{
    int status = 0;
    rusage usage = {};
    ::wait4(child, &status, 0, &usage);
    Finished run;
    run.peakKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = ReadBytes(folder / "stdout");
    const Bytes err = ReadBytes(folder / "stderr");
    run.err.assign(err.begin(), err.end());
    fs::remove(folder / "stdout");
    fs::remove(folder / "stderr");
    return run;
}

Finished RunProgram(const std::vector<std::string>& args, const fs::path& folder,
                    const std::vector<std::string>& environment = {},
                    const std::function<void()>& prepare = {})
{
    return Finish(Start(LOOPSMITH_PROGRAM, args, folder, environment, prepare), folder);
}

class Program : public testing::Test {
protected:
    TempFolder m_folder;
    std::string m_a = m_folder.write("a.gif", PlainGif(kPalette, 1)).string();
    std::string m_b = m_folder.write("b.gif", PlainGif(kPalette, std::nullopt)).string();
    std::string m_out = (m_folder.path() / "out.gif").string();

    Bytes expected(const std::vector<FrameEntry>& frames)
    {
        Bytes bytes;
        EXPECT_TRUE(BuildAnimation(frames, AsDeclared(), bytes).ok());
        return bytes;
    }
    // A hidden temporary file of Make's is in the folder.
    bool holdsTemporaryFile() const
    {
        for (const std::string& name : m_folder.names()) {
            if (name.find(".tmp-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(Program, CommandsLoadNoQtLibrary)
{
    const std::vector<std::vector<std::string>> commands = {
        {"make", "-o", m_out, m_a, m_b}, {"--help"}, {"-h"}, {"make", "--help"}, {"--bogus"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // the dynamic linker names every library it loads
        const Finished run = RunProgram(args, m_folder.path(), {"LD_DEBUG=libs"});
        EXPECT_EQ(run.exitStatus, args[0] == "--bogus" ? 2 : 0) << run.err;
        EXPECT_NE(run.err.find("libc.so"), std::string::npos) << "the linker reported nothing";
        EXPECT_EQ(run.err.find("libQt"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(m_out), expected({{m_a, "50"}, {m_b, "50"}}));
}

TEST_F(Program, DashWritesTheAnimationAloneToStandardOutput)
{
    const Finished run = RunProgram({"make", "-o", "-", "-d", "0", m_a, "-d", "7", m_b}, m_folder.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, expected({{m_a, "0"}, {m_b, "7"}}));
    EXPECT_NE(run.err.find("warning: frame 1"), std::string::npos) << run.err; // the warning goes to stderr
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

// A sparse gigabyte costs no disk, but read whole it would take a gigabyte of memory.
TEST_F(Program, MakeHoldsNoMoreOfAnInputThanItsPartsNeed)
{
    constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
    constexpr long kMostKilobytes = 256 * 1024;
    const Bytes gif = PlainGif(kPalette, 1);
    const auto sparse = [&](const std::string& name, const Bytes& start) {
        const fs::path file = m_folder.write(name, start);
        fs::resize_file(file, kGigabyte);
        return file.string();
    };
    struct Case {
        const char* name;
        std::string file;
        int exitStatus;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"NoSignature", sparse("x.gif", {'P', 'K', 3, 4}), 1, "not a GIF file"},
        // the signature, the screen and a global table of two colours: 19 bytes
        {"NothingAfterTheTable", sparse("header.gif", Bytes(gif.begin(), gif.begin() + 19)), 1,
         "byte 0x00 at offset 19 starts no block"},
        {"ZerosAfterTheTrailer", sparse("trailing.gif", gif), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = RunProgram({"make", "-o", m_out, m_a, c.file}, m_folder.path());
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_LT(run.peakKilobytes, kMostKilobytes);
        if (c.exitStatus == 0) {
            m_folder.write("whole.gif", gif);
            EXPECT_EQ(ReadBytes(m_out),
                      expected({{m_a, "50"}, {(m_folder.path() / "whole.gif").string(), "50"}}));
        }
        fs::remove(c.file);
    }
}

TEST_F(Program, StandardOutputThatCannotBeWrittenFailsWithAMessage)
{
    const auto onFullDevice = [] {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
    };
    const auto closed = [] { ::close(1); };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"HelpOnAFullDevice", {"--help"}, onFullDevice, "No space left on device"},
        {"MakeHelpOnAFullDevice", {"make", "--help"}, onFullDevice, "No space left on device"},
        {"HelpIntoAClosedDescriptor", {"-h"}, closed, "Bad file descriptor"},
        {"AnimationOnAFullDevice", {"make", "-o", "-", m_a, m_b}, onFullDevice, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = RunProgram(c.args, m_folder.path(), {}, c.prepare);
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // a make that writes nothing to a closed standard output has lost nothing
    const Finished quiet = RunProgram({"make", "-o", m_out, m_a, m_b}, m_folder.path(), {}, closed);
    EXPECT_EQ(quiet.exitStatus, 0) << quiet.err;
    EXPECT_EQ(ReadBytes(m_out), expected({{m_a, "50"}, {m_b, "50"}}));
}

TEST_F(Program, StandardOutputGetsEveryFrameWhenFewFilesMayBeKeptOpen)
{
    // a process that may open only 16 files keeps 8 frame files open for the writing and opens
    // the others again by name
    std::vector<std::string> args = {"make", "-o", "-"};
    std::vector<FrameEntry> frames;
    for (int i = 0; i < 14; ++i) {
        const std::string& file = i % 2 == 0 ? m_a : m_b;
        const std::string delay = std::to_string(i + 1);
        args.insert(args.end(), {"-d", delay, file});
        frames.push_back({file, delay});
    }
    const Finished run = RunProgram(args, m_folder.path(), {}, [] {
        const rlimit few = {16, 16};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, expected(frames));
}

TEST_F(Program, InterruptsRemoveTheTemporaryFileAndEndWithTheirSignal)
{
    const fs::path output = m_folder.write("out.gif", {'o', 'l', 'd'});
    // a FIFO nobody writes into keeps the make waiting at its second frame, the first written
    const fs::path stuck = m_folder.path() / "stuck.gif";
    ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child =
            Start(LOOPSMITH_PROGRAM, {"make", "-o", output.string(), m_a, stuck.string()}, m_folder.path());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!holdsTemporaryFile() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(holdsTemporaryFile());
        ::kill(child, signal);
        const Finished run = Finish(child, m_folder.path());
        EXPECT_EQ(run.signal, signal) << run.err;
        EXPECT_FALSE(holdsTemporaryFile());
        EXPECT_EQ(ReadBytes(output), (Bytes{'o', 'l', 'd'}));
    }
}

TEST_F(Program, FileSizeLimitFailsTheWriteAndKeepsTheEarlierFile)
{
    const fs::path output = m_folder.write("out.gif", {'o', 'l', 'd'});
    ImageOptions image;
    image.afterCodeSize = SubBlocks(Bytes(5000, 0x55)); // copied, never decoded
    const std::string large =
        m_folder.write("large.gif", GifBuilder().screen(2, 2, kPalette).image(image).trailer().bytes())
            .string();
    ASSERT_GT(fs::file_size(large), 2000u);
    // standard output (a file here) has no temporary file, and the limit must not end the process either
    for (const std::string& target : {output.string(), std::string("-")}) {
        SCOPED_TRACE(target);
        const Finished run = RunProgram({"make", "-o", target, large, large}, m_folder.path(), {}, [] {
            const rlimit limit = {1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find(target == "-" ? "standard output" : target), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::strerror(EFBIG)), std::string::npos) << run.err;
        EXPECT_FALSE(holdsTemporaryFile());
        EXPECT_EQ(ReadBytes(output), (Bytes{'o', 'l', 'd'}));
    }
}

// A file whose bytes never reached the disk (fsync failing) or that cannot be put in place (rename
// failing) is a failure with the system's reason, the earlier file kept and no temporary file left.
TEST_F(Program, AFailedSyncOrRenameKeepsTheEarlierFile)
{
    const fs::path output = m_folder.write("out.gif", {'o', 'l', 'd'});
    const std::string preload = std::string("LD_PRELOAD=") + LOOPSMITH_FAILING_CALLS;
    struct Case {
        std::string failing;
        int error;
    };
    const Case cases[] = {{"FAIL_FSYNC=5", EIO}, {"FAIL_FSYNC=28", ENOSPC}, {"FAIL_RENAME=5", EIO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        const Finished run = RunProgram({"make", "-o", output.string(), m_a, m_b}, m_folder.path(),
                                        {preload, c.failing, "ASAN_OPTIONS=verify_asan_link_order=0"});
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_NE(run.err.find(output.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::strerror(c.error)), std::string::npos) << run.err;
        EXPECT_FALSE(holdsTemporaryFile());
        EXPECT_EQ(ReadBytes(output), (Bytes{'o', 'l', 'd'}));
    }
}

// A link in a folder whose status cannot be read is not followed: the message says which folder
// and why, and the file the link names is left as it was.
TEST_F(Program, ALinkInAFolderWhoseStatusCannotBeReadIsRefused)
{
    const fs::path folder = m_folder.path() / "links";
    fs::create_directory(folder);
    const fs::path real = m_folder.write("real.gif", {'o', 'l', 'd'});
    fs::create_symlink(real, folder / "out.gif");
    const std::string preload = std::string("LD_PRELOAD=") + LOOPSMITH_FAILING_CALLS;
    const std::string failing = "FAIL_STAT_OF=" + folder.string();
    const Finished run = RunProgram({"make", "-o", (folder / "out.gif").string(), m_a, m_b}, m_folder.path(),
                                    {preload, failing, "ASAN_OPTIONS=verify_asan_link_order=0"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("the status of its folder " + folder.string() +
                           " could not be read: " + std::strerror(EACCES)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(real), (Bytes{'o', 'l', 'd'}));
}

TEST_F(Program, DevStdoutWritesIntoTheStreamTheShellOpened)
{
    // "(echo HEAD; loopsmith make -o /dev/stdout ...) > file": the file keeps its start
    const Finished run = RunProgram({"make", "-o", "/dev/stdout", m_a, m_b}, m_folder.path(), {}, [] {
        const char head[] = "HEAD";
        [[maybe_unused]] const ssize_t written = ::write(1, head, 4);
    });
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    Bytes expectedOut = {'H', 'E', 'A', 'D'};
    const Bytes animation = expected({{m_a, "50"}, {m_b, "50"}});
    expectedOut.insert(expectedOut.end(), animation.begin(), animation.end());
    EXPECT_EQ(run.out, expectedOut);
    EXPECT_EQ(m_folder.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

TEST_F(Program, WithoutACommandTheWindowsProgramTakesOver)
{
    // a copy of the program with a stand-in for the window beside it
    const fs::path folder = m_folder.path() / "bin";
    fs::create_directory(folder);
    const fs::path program = folder / "loopsmith";
    fs::copy_file(LOOPSMITH_PROGRAM, program);
    const fs::path said = m_folder.path() / "said.txt";
    const fs::path window = folder / "loopsmith-window";
    const std::string script = "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" + said.string() + "'\n";
    m_folder.write("bin/loopsmith-window", Bytes(script.begin(), script.end()));
    fs::permissions(window, fs::perms::owner_all);

    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{}, window.string() + "|"},
        {{m_a, "b c.gif"}, window.string() + "|" + m_a + "|b c.gif|"},
        {{"./make"}, window.string() + "|./make|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        fs::remove(said);
        const Finished run = Finish(Start(program, c.args, m_folder.path(), {"DISPLAY=:0"}), m_folder.path());
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const Bytes got = ReadBytes(said);
        EXPECT_EQ(std::string(got.begin(), got.end()), c.said);
    }

    // without a display, a clear message instead of the window's program aborting at its start
    fs::remove(said);
    const Finished noDisplay =
        Finish(Start(program, {m_a}, m_folder.path(), {},
                     [] {
                         for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
                             ::unsetenv(variable);
                         }
                     }),
               m_folder.path());
    EXPECT_EQ(noDisplay.exitStatus, 127);
    EXPECT_NE(noDisplay.err.find("there is no display"), std::string::npos) << noDisplay.err;
    EXPECT_FALSE(fs::exists(said));

    fs::remove(window);
    if (fs::exists(fs::path(LOOPSMITH_WINDOW_DIR) / "loopsmith-window")) {
        GTEST_SKIP() << "an installed window program would be started";
    }
    const Finished missing = Finish(Start(program, {m_a}, m_folder.path()), m_folder.path());
    EXPECT_EQ(missing.exitStatus, 127);
    EXPECT_NE(missing.err.find("loopsmith-window"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(folder.string()), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(LOOPSMITH_WINDOW_DIR), std::string::npos) << missing.err;
}

} // namespace
} // namespace loopsmith::test
