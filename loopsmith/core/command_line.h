#pragma once
// Loopsmith without its window: "make" joins GIF files as the window's Make does.
#include <iosfwd>
#include <string>
#include <vector>

namespace loopsmith {

// Runs the command in `args` (without the program name). Returns the exit status:
// 0 done, 1 Make failed (nothing written), 2 the command line is wrong. Messages go to `err`,
// help to `out`; a successful make prints nothing but warnings about damaged input files.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace loopsmith
