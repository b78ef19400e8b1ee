// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running another program to its end, as the benchmarks compare against their peers.
#include <filesystem>
#include <string>
#include <vector>

namespace loopsmith::bench {

// How a program's run went: whether it started and exited with status 0, and the peak resident
// memory the system counted for it, in KB (0 when it could not be started).
struct ProgramRun {
    bool succeeded = false;
    long peakKilobytes = 0;
};

// Runs args[0], looked up on PATH, with `args`, its standard output going to `output` (created
// or emptied) and its standard error to /dev/null, and waits for it.
ProgramRun RunToEnd(const std::vector<std::string>& args, const std::filesystem::path& output = "/dev/null");

} // namespace loopsmith::bench
