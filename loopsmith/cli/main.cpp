// SPDX-License-Identifier: GPL-3.0-or-later
// The loopsmith program: runs its commands itself, without Qt, and hands everything else (no
// arguments, or files to open) to the window's program.
#include <iostream>
#include <string>
#include <vector>

#include "loopsmith/cli/command_line.h"
#include "loopsmith/cli/window_launch.h"

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!loopsmith::IsCommand(args)) {
        return static_cast<int>(loopsmith::StartWindow(argv, std::cerr));
    }
    const loopsmith::ExitStatus status = loopsmith::RunCommandLine(args, std::cout, std::cerr);
    return static_cast<int>(loopsmith::CloseStandardOutput(status, std::cerr));
}
