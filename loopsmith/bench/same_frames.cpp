// SPDX-License-Identifier: GPL-3.0-or-later
// loopsmith_same_frames REFERENCE FILE...: for each FILE (GIF or WebP), "exact" when it shows the
// same pictures for the same times as REFERENCE, else where it first differs. Exit status 0 when
// all are exact, 1 when one differs, 2 when a file cannot be read.
// loopsmith_same_frames --sums FILE: one line "WxH SUM:MS SUM:MS ..." of the pictures it shows,
// each summed as size_bench.sh's browser page sums them.
#include <fstream>
#include <iostream>
#include <iterator>

#include "loopsmith/encode/timeline.h"

namespace {

loopsmith::Result<loopsmith::Timeline> Read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return loopsmith::ReadTimeline(bytes);
}

// A 32-bit sum over the pixels, row by row: sum * 31 + 0xAARRGGBB, transparent pixels as 0.
std::uint32_t Sum(const std::vector<loopsmith::Argb>& pixels)
{
    std::uint32_t sum = 0;
    for (const loopsmith::Argb pixel : pixels) {
        sum = sum * 31u + pixel;
    }
    return sum;
}

int PrintSums(const char* path)
{
    const auto timeline = Read(path);
    if (!timeline.ok()) {
        std::cerr << path << ": " << timeline.message << "\n";
        return 2;
    }
    std::cout << timeline.value.width << "x" << timeline.value.height;
    for (const loopsmith::Shown& frame : timeline.value.frames) {
        std::cout << " " << Sum(frame.pixels) << ":" << frame.milliseconds;
    }
    std::cout << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--sums") {
        return PrintSums(argv[2]);
    }
    if (argc < 3) {
        std::cerr << "usage: loopsmith_same_frames REFERENCE FILE...\n";
        return 2;
    }
    const auto reference = Read(argv[1]);
    if (!reference.ok()) {
        std::cerr << argv[1] << ": " << reference.message << "\n";
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const auto other = Read(argv[i]);
        if (!other.ok()) {
            std::cout << argv[i] << ": unreadable (" << other.message << ")\n";
            status = 2;
            continue;
        }
        const std::string difference = loopsmith::TimelineDifference(reference.value, other.value);
        std::cout << argv[i] << ": " << (difference.empty() ? "exact" : difference) << "\n";
        status = difference.empty() || status == 2 ? status : 1;
    }
    return status;
}
