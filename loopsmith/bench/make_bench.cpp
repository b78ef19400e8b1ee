// SPDX-License-Identifier: GPL-3.0-or-later
// Make over many synthetic frames against plainly copying the same bytes, and Make's peak
// memory measured in a child process; then the loopsmith program itself, started as a user
// starts it, against gifsicle on a two-frame join and against cat on the 200 frames; last its
// cost per frame on 1,000 frames of 49 KB with the disk out of the way (-o /dev/null) beside a
// minimal C joiner, cat and gifsicle, and into a file beside that joiner flushing and renaming.
// Prints its figures; the goals are a time ratio of at most 2 in process, a peak that follows the
// largest frame rather than the sum of all frames, at most 1.5 times gifsicle's and cat's times,
// and at most 1.5 times the minimal joiner's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "loopsmith/bench/program_run.h"
#include "loopsmith/core/make.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 200;
constexpr std::size_t kFrameBytes = 125 * 1000;
constexpr int kRounds = 7;
constexpr int kProgramRounds = 21;
constexpr int kSmallFrames = 1000;
constexpr int kSmallRounds = 9;

void Put(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

// A 480 x 360 frame with a 256-colour table and ~125 KB of opaque image data.
std::vector<std::uint8_t> SyntheticFrame(std::mt19937& random, bool ownPalette)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    Put(gif, {0xE0, 0x01, 0x68, 0x01, 0xF7, 0x00, 0x00});
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(ownPalette ? 255 - i : i);
        Put(gif, {level, level, level});
    }
    Put(gif, {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x05, 0x00});
    Put(gif, {0x2C, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x01, 0x68, 0x01, 0x00, 0x08});
    while (gif.size() + 256 < kFrameBytes) {
        gif.push_back(255);
        for (int i = 0; i < 255; ++i) {
            gif.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    Put(gif, {0x00, 0x3B});
    return gif;
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<loopsmith::FrameEntry> WriteFrames(const fs::path& folder, bool mixedPalettes)
{
    std::mt19937 random(42);
    std::vector<loopsmith::FrameEntry> frames;
    for (int i = 0; i < kFrames; ++i) {
        const fs::path file = folder / ("frame" + std::to_string(i) + (mixedPalettes ? "m" : "") + ".gif");
        WriteFile(file, SyntheticFrame(random, mixedPalettes && i % 2 == 1));
        frames.push_back({file.string(), "10"});
    }
    return frames;
}

// The baseline: every file read whole and appended to one output, nothing else.
void PlainCopy(const std::vector<loopsmith::FrameEntry>& frames, const fs::path& output)
{
    std::FILE* out = std::fopen(output.c_str(), "wb");
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + output.string());
    }
    std::vector<char> buffer;
    for (const auto& frame : frames) {
        std::FILE* in = std::fopen(frame.path.c_str(), "rb");
        if (in == nullptr) {
            throw std::runtime_error("cannot read " + frame.path);
        }
        buffer.resize(fs::file_size(frame.path));
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        std::fclose(in);
        std::fwrite(buffer.data(), 1, got, out);
    }
    std::fclose(out);
}

// The baseline written the safe way Make writes: to a new file, then renamed over the output.
void PlainCopyAndRename(const std::vector<loopsmith::FrameEntry>& frames, const fs::path& output)
{
    const fs::path temporary = output.string() + ".new";
    PlainCopy(frames, temporary);
    fs::rename(temporary, output);
}

void Make(const std::vector<loopsmith::FrameEntry>& frames, const fs::path& output)
{
    const auto result = loopsmith::MakeAnimation(frames, {}, output);
    if (!result.ok()) {
        throw std::runtime_error(result.message);
    }
}

double Milliseconds(const std::function<void()>& job)
{
    const auto start = Clock::now();
    job();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `job`, which throws when it fails, as a run that always succeeds.
std::function<bool()> Succeeding(std::function<void()> job)
{
    return [job = std::move(job)] {
        job();
        return true;
    };
}

// Peak resident memory, in KB, of a child process that runs `job` and exits.
template <typename Job>
long ChildPeakKilobytes(Job job)
{
    const pid_t child = fork();
    if (child == 0) {
        job();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

// Runs a program to its end, its standard output going to `output` (nothing: /dev/null); false
// when it cannot be started or fails.
bool RunProgram(const std::vector<std::string>& args, const fs::path& output = "/dev/null")
{
    return loopsmith::bench::RunToEnd(args, output).succeeded;
}

// The median wall time of each run over `rounds` rounds, run one after the other in each round
// after a warm-up round, so that the page cache and any load from elsewhere weigh on each alike;
// nothing for a run that fails (a program that does not start, say).
std::vector<std::optional<double>> InterleavedMedians(const std::vector<std::function<bool()>>& runs,
                                                      int rounds = kProgramRounds)
{
    std::vector<std::optional<double>> medians;
    std::vector<std::vector<double>> times(runs.size());
    std::vector<bool> works;
    for (const auto& run : runs) {
        works.push_back(run());
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t j = 0; j < runs.size(); ++j) {
            if (works[j]) {
                times[j].push_back(Milliseconds([&] { runs[j](); }));
            }
        }
    }
    for (std::size_t j = 0; j < runs.size(); ++j) {
        if (!works[j]) {
            medians.push_back(std::nullopt);
            continue;
        }
        std::sort(times[j].begin(), times[j].end());
        medians.push_back(times[j][times[j].size() / 2]);
    }
    return medians;
}

// Appends `codes`, each `width` bits wide and packed from the lowest bit up, as GIF image data:
// sub-blocks of at most 255 bytes (the block terminator is the caller's).
void PutImageData(std::vector<std::uint8_t>& gif, const std::vector<std::uint32_t>& codes, int width)
{
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const std::uint32_t value : codes) {
        bits |= value << count;
        count += width;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) {
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        gif.push_back(static_cast<std::uint8_t>(length));
        gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
}

// An 8 x 8 frame of two colours, as small as a real GIF gets.
std::vector<std::uint8_t> TinyFrame(std::uint8_t colour)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 8, 0, 8, 0, 0x80, 0, 0};
    Put(gif, {colour, 0, 0, 0, 0, colour});
    Put(gif, {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00});
    Put(gif, {0x2C, 0, 0, 0, 0, 8, 0, 8, 0, 0x00, 0x02});
    // clear code, then 64 pixels of index 0 each followed by a clear code, and the end code
    std::vector<std::uint32_t> codes{4};
    for (int i = 0; i < 64; ++i) {
        codes.push_back(0);
        codes.push_back(4);
    }
    codes.push_back(5);
    PutImageData(gif, codes, 3);
    Put(gif, {0x00, 0x3B});
    return gif;
}

// A 160 x 136 frame of random pixels that every decoder reads (each pixel a 9-bit code after a
// clear code), about 49 KB of image data.
std::vector<std::uint8_t> DecodableFrame(std::mt19937& random)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 160, 0, 136, 0, 0xF7, 0, 0};
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        Put(gif, {level, level, level});
    }
    Put(gif, {0x2C, 0, 0, 0, 0, 160, 0, 136, 0, 0x00, 0x08});
    std::vector<std::uint32_t> codes;
    for (int i = 0; i < 160 * 136; ++i) {
        codes.push_back(256);
        codes.push_back(random() & 0xFF);
    }
    codes.push_back(257);
    PutImageData(gif, codes, 9);
    Put(gif, {0x00, 0x3B});
    return gif;
}

std::string Figure(const std::optional<double>& ms)
{
    if (!ms) {
        return "(not run)";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", *ms);
    return text;
}

void PrintRatio(const char* what, const std::optional<double>& ours, const std::optional<double>& peer,
                const char* peerName)
{
    std::printf("%-34s loopsmith %10s   %-8s %10s", what, Figure(ours).c_str(), peerName,
                Figure(peer).c_str());
    if (ours && peer) {
        std::printf("   ratio %.2f (goal: at most 1.5)", *ours / *peer);
    }
    std::printf("\n");
}

// Make's cost per frame: the program on 1,000 small frames beside the least a joiner must do.
// An output that cannot be written over (/dev/null, a pipe) has every file read once beforehand,
// for the screen the head must carry and so that a file that cannot be split writes nothing, and
// its image data then copied from the file by the system; a file that is replaced has each read
// once and written as it is read.
void PrintPerFrameCost(const fs::path& folder, const std::string& program)
{
    std::mt19937 random(7);
    std::vector<std::string> files;
    for (int i = 0; i < kSmallFrames; ++i) {
        const fs::path file = folder / ("small" + std::to_string(i) + ".gif");
        WriteFile(file, DecodableFrame(random));
        files.push_back(file.string());
    }
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), files.begin(), files.end());
        return args;
    };
    const std::string joiner = JOINER_PROGRAM;
    const std::string output = (folder / "small-out.gif").string();
    const auto nullMake = with({program, "make", "-d", "10", "-o", "/dev/null"});
    const auto nullJoin = with({joiner, "/dev/null"});
    const auto nullCat = with({"cat"});
    const auto nullGifsicle = with({"gifsicle", "--no-warnings", "-o", "/dev/null"});
    const auto fileMake = with({program, "make", "-d", "10", "-o", output});
    const auto fileJoin = with({joiner, "--flushed", output});
    // a file in memory (tmpfs), where syncing costs nothing: Make's own work on a file it replaces
    const std::string memoryOutput = "/dev/shm/loopsmith-bench-" + std::to_string(getpid()) + ".gif";
    const auto memoryMake = with({program, "make", "-d", "10", "-o", memoryOutput});
    const auto memoryJoin = with({joiner, "--flushed", memoryOutput});
    const std::vector<std::optional<double>> medians =
        InterleavedMedians({[&] { return RunProgram(nullMake); }, [&] { return RunProgram(nullJoin); },
                            [&] { return RunProgram(nullCat); }, [&] { return RunProgram(nullGifsicle); },
                            [&] { return RunProgram(fileMake); }, [&] { return RunProgram(fileJoin); },
                            [&] { return RunProgram(memoryMake); }, [&] { return RunProgram(memoryJoin); }},
                           kSmallRounds);
    std::printf("per frame: %d frames of %zu bytes, median of %d runs each, taken in turn:\n", kSmallFrames,
                fs::file_size(files[0]), kSmallRounds);
    PrintRatio("-o /dev/null:", medians[0], medians[1], "C joiner");
    PrintRatio("-o /dev/null:", medians[0], medians[2], "cat");
    std::printf("%-34s loopsmith %10s   %-8s %10s", "-o /dev/null:", Figure(medians[0]).c_str(), "gifsicle",
                Figure(medians[3]).c_str());
    if (medians[0] && medians[3]) {
        std::printf("   gifsicle / loopsmith %.1f", *medians[3] / *medians[0]);
    }
    std::printf("\n");
    PrintRatio("into a file, synced and renamed:", medians[4], medians[5], "flushed");
    PrintRatio("into /dev/shm, renamed:", medians[6], medians[7], "flushed");
    std::error_code ec;
    fs::remove(memoryOutput, ec);
    if (medians[0] && medians[1]) {
        std::printf("cost per frame above the C joiner: %.1f us\n",
                    (*medians[0] - *medians[1]) * 1000.0 / kSmallFrames);
    }
}

} // namespace

// Peak memory of a make whose second input is a small GIF followed by a sparse gigabyte after
// its trailer, and of one whose input is a sparse gigabyte that is no GIF, beside gifsicle's on
// the same inputs: an input is read only as far as its blocks need.
void PrintSparseInputMemory(const fs::path& folder, const std::string& program, const fs::path& small)
{
    constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
    const fs::path trailing = folder / "sparse-trailing.gif";
    const fs::path noGif = folder / "sparse-nogif.gif";
    fs::copy_file(small, trailing, fs::copy_options::overwrite_existing);
    fs::resize_file(trailing, kGigabyte);
    WriteFile(noGif, {'P', 'K', 3, 4});
    fs::resize_file(noGif, kGigabyte);
    const fs::path out = folder / "sparse-out.gif";
    const long idle = ChildPeakKilobytes([] {});
    for (const auto& [what, input] :
         {std::pair{"1 GB after a trailer:", trailing}, std::pair{"1 GB, no GIF:", noGif}}) {
        const long ours = ChildPeakKilobytes([&] {
            RunProgram({program, "make", "-o", out.string(), small.string(), input.string()});
        });
        const long peer = ChildPeakKilobytes([&] {
            RunProgram({"gifsicle", "-o", out.string(), small.string(), input.string()});
        });
        std::printf("%-34s peak memory loopsmith %8ld KB   gifsicle %8ld KB\n", what, ours - idle,
                    peer - idle);
    }
    fs::remove(trailing);
    fs::remove(noGif);
}

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("loopsmith-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const auto same = WriteFrames(folder, false);
    const auto mixed = WriteFrames(folder, true);
    const fs::path output = folder / "out.gif";
    const double totalMb =
        static_cast<double>(kFrames) * static_cast<double>(fs::file_size(same[0].path)) / 1e6;

    const auto medians = InterleavedMedians(
        {Succeeding([&] { PlainCopy(same, output); }), Succeeding([&] { Make(same, output); }),
         Succeeding([&] { Make(mixed, output); }), Succeeding([&] { PlainCopyAndRename(same, output); })},
        kRounds);
    const double copy = *medians[0];
    const double make = *medians[1];
    const double makeMixed = *medians[2];
    const double copyRenamed = *medians[3];
    std::printf("frames: %d of %zu bytes, %.1f MB in all\n", kFrames, fs::file_size(same[0].path), totalMb);
    std::printf("plain copy of the same bytes: %8.2f ms (median of %d)\n", copy, kRounds);
    std::printf("Make:                         %8.2f ms   ratio %.2f (goal: at most 2)\n", make, make / copy);
    std::printf("Make, every other palette own: %7.2f ms   ratio %.2f\n", makeMixed, makeMixed / copy);
    std::printf("plain copy, renamed over:     %8.2f ms   ratio %.2f (the share of the safe replacement)\n",
                copyRenamed, copyRenamed / copy);

    const std::vector<loopsmith::FrameEntry> few(same.begin(), same.begin() + 20);
    const long idle = ChildPeakKilobytes([] {});
    const long makeFew = ChildPeakKilobytes([&] { Make(few, output); });
    const long makeAll = ChildPeakKilobytes([&] { Make(same, output); });
    std::printf("peak memory above an idle process: Make of 20 frames %ld KB, of %d frames %ld KB "
                "(largest frame %zu KB, all frames %.0f KB)\n",
                makeFew - idle, kFrames, makeAll - idle, fs::file_size(same[0].path) / 1000, totalMb * 1000);

    // the programs, as a shell starts them
    const std::string program = LOOPSMITH_PROGRAM;
    const fs::path tinyA = folder / "tiny-a.gif";
    const fs::path tinyB = folder / "tiny-b.gif";
    WriteFile(tinyA, TinyFrame(0xFF));
    WriteFile(tinyB, TinyFrame(0x80));
    const fs::path tinyOut = folder / "tiny-out.gif";
    const fs::path peerOut = folder / "tiny-gifsicle.gif";
    const auto tiny = InterleavedMedians(
        {[&] {
             return RunProgram({program, "make", "-o", tinyOut.string(), tinyA.string(), tinyB.string()});
         },
         [&] {
             return RunProgram({"gifsicle", "-o", peerOut.string(), tinyA.string(), tinyB.string()});
         }});
    std::vector<std::string> makeArgs = {program, "make", "-o", output.string()};
    std::vector<std::string> catArgs = {"cat"};
    for (const auto& frame : same) {
        makeArgs.push_back(frame.path);
        catArgs.push_back(frame.path);
    }
    const fs::path catOut = folder / "cat-out.gif";
    const auto joined = InterleavedMedians(
        {[&] { return RunProgram(makeArgs); }, [&] { return RunProgram(catArgs, catOut); }});
    std::printf("programs, median of %d runs each, taken in turn:\n", kProgramRounds);
    PrintRatio("two 8 x 8 frames:", tiny[0], tiny[1], "gifsicle");
    PrintRatio("200 frames, 25 MB (ours synced):", joined[0], joined[1], "cat");
    PrintPerFrameCost(folder, program);
    PrintSparseInputMemory(folder, program, tinyA);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
