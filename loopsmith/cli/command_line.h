// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loopsmith without its window: "make" joins GIF files as the window's Make does.
#include <iosfwd>
#include <string>
#include <vector>

namespace loopsmith {

enum class ExitStatus {
    Done = 0,        // the command did its work (or printed the help)
    MakeFailed = 1,  // Make failed; nothing was written
    WriteFailed = 1, // standard output could not be written or closed
    BadUsage = 2,    // the command line is wrong
    NoWindow = 127   // the window's program could not be found or started
};

// True when `args` (without the program name) are the command line's to run: "make", or a
// first argument that starts with '-' (the help, or a mistake to report); anything else (no
// arguments, or files) is the window's.
bool IsCommand(const std::vector<std::string>& args);

// Runs the command in `args` (without the program name). Messages go to `err`, help to `out`;
// a successful make prints nothing but warnings about damaged input files, about input files of
// several images (one line each) and about delays that browsers do not honour. "make -o -" writes the
// animation, and nothing else, to standard output.
ExitStatus RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Flushes std::cout and closes standard output, as the standard tools do before they exit, so that
// a write that failed in a buffer (a full disk, a closed descriptor) or a failed close is not lost:
// then "loopsmith: cannot write standard output: <reason>" goes to `err` and a successful
// `status` becomes WriteFailed; a failed one is returned as it is, its message given already.
ExitStatus CloseStandardOutput(ExitStatus status, std::ostream& err);

} // namespace loopsmith
