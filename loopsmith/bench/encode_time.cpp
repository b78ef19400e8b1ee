// SPDX-License-Identifier: GPL-3.0-or-later
// loopsmith_encode_time KIND DELAY FRAME...: the median milliseconds EncodeAnimation takes in
// process for the frames (KIND: optimize, smallest, webp or webp-smallest; DELAY one delay for
// every frame, or one per frame separated by commas, as "10,10,40"), reading the frames
// and joining them included, writing no file: the encoder's own time, without the program's start
// or the sync of its output. RUNS (default 3) sets the runs. Prints the milliseconds and the bytes.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "loopsmith/encode/encoded_make.h"

int main(int argc, char** argv)
{
    using namespace loopsmith;
    if (argc < 4) {
        std::cerr << "usage: loopsmith_encode_time optimize|smallest|webp|webp-smallest DELAY FRAME...\n";
        return 2;
    }
    const std::string kind = argv[1];
    EncodeOptions encode;
    encode.kind = kind.starts_with("webp") ? OutputKind::WebP : OutputKind::OptimizedGif;
    encode.effort = kind.ends_with("smallest") ? Effort::Smallest : Effort::Default;
    std::vector<std::string> delays;
    std::istringstream delayList(argv[2]);
    for (std::string delay; std::getline(delayList, delay, ',');) {
        delays.push_back(delay);
    }
    if (delays.size() != 1 && delays.size() != static_cast<std::size_t>(argc - 3)) {
        std::cerr << "loopsmith_encode_time: " << delays.size() << " delays for " << argc - 3 << " frames\n";
        return 2;
    }
    std::vector<FrameEntry> frames;
    for (int i = 3; i < argc; ++i) {
        frames.push_back({argv[i], delays.size() == 1 ? delays[0] : delays[i - 3]});
    }
    MakeOptions options;
    options.transparency = ChooseTransparency(TransparencyRule::AsDeclared, std::nullopt, "the index");
    const char* runsText = std::getenv("RUNS");
    const int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 3);
    std::vector<double> times;
    std::size_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> out;
        const auto start = std::chrono::steady_clock::now();
        const EncodedStatus status = EncodeAnimation(frames, options, encode, out);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!status.ok()) {
            std::cerr << "loopsmith_encode_time: " << status.message << "\n";
            return 1;
        }
        bytes = out.size();
    }
    std::sort(times.begin(), times.end());
    std::cout << times[times.size() / 2] << " " << bytes << "\n";
    return 0;
}
