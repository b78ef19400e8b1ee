#pragma once
// Loopsmith without its window: "make" joins GIF files as the window's Make does.
#include <iosfwd>
#include <string>
#include <vector>

namespace loopsmith {

enum class ExitStatus {
    Done = 0,       // the command did its work (or printed the help)
    MakeFailed = 1, // Make failed; nothing was written
    BadUsage = 2    // the command line is wrong
};

// Runs the command in `args` (without the program name). Messages go to `err`, help to `out`;
// a successful make prints nothing but warnings about damaged input files.
ExitStatus RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace loopsmith
