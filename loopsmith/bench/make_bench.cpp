// Make over many synthetic frames against plainly copying the same bytes, and Make's peak
// memory measured in a child process. Prints its figures; the goals are a time ratio of at
// most 2 and a peak that follows the largest frame rather than the sum of all frames.
#include "loopsmith/core/make.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 200;
constexpr std::size_t kFrameBytes = 125 * 1000;
constexpr int kRounds = 7;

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

std::vector<loopsmith::FrameEntry> WriteFrames(const fs::path& folder, bool mixedPalettes)
{
    std::mt19937 random(42);
    std::vector<loopsmith::FrameEntry> frames;
    for (int i = 0; i < kFrames; ++i) {
        const fs::path file = folder / ("frame" + std::to_string(i) + (mixedPalettes ? "m" : "") + ".gif");
        const auto bytes = SyntheticFrame(random, mixedPalettes && i % 2 == 1);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

// Runs the jobs in turn, round after round after one warm-up round, so that the page cache and
// any load from elsewhere weigh on each alike; the median time of each job.
std::vector<double> InterleavedMedians(const std::vector<std::function<void()>>& jobs)
{
    std::vector<std::vector<double>> times(jobs.size());
    for (const auto& job : jobs) {
        job();
    }
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            times[j].push_back(Milliseconds(jobs[j]));
        }
    }
    std::vector<double> medians;
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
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

} // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("loopsmith-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const auto same = WriteFrames(folder, false);
    const auto mixed = WriteFrames(folder, true);
    const fs::path output = folder / "out.gif";
    const double totalMb =
        static_cast<double>(kFrames) * static_cast<double>(fs::file_size(same[0].path)) / 1e6;

    const std::vector<double> medians =
        InterleavedMedians({[&] { PlainCopy(same, output); }, [&] { Make(same, output); },
                            [&] { Make(mixed, output); }, [&] { PlainCopyAndRename(same, output); }});
    const double copy = medians[0];
    const double make = medians[1];
    const double makeMixed = medians[2];
    const double copyRenamed = medians[3];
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

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
