// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless command line: transfold render -o DIR [options], transfold --help.
#include <QStringList>
#include <QTextStream>

namespace transfold {

// The program's exit status.
enum class ExitCode {
    Success = 0,      // the frames were written, or help or the version was shown
    Failed = 1,       // a picture, the luma picture or a frame could not be read or written
    BadArguments = 2, // the command line was not understood
};

// args exclude the program name. Needs a QGuiApplication. Messages go to `err`, the report of a
// render and the help text to `out`. Nothing is written on failure.
ExitCode RunCommandLine(const QStringList& args, QTextStream& out, QTextStream& err);

// The text that --help prints.
QString CommandLineHelp();

} // namespace transfold
