// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole converter run over a command line, with its output streams passed in.
#include <QStringList>
#include <QTextStream>

namespace bmp2png {

enum class ExitCode {
    Converted = 0,
    SomeFailed = 1,
    BadCommandLine = 2
};

// Parses `args` (without the program name), expands every pattern and converts the files in turn.
// Failures go to `err` naming the file; -i lines go to `out`.
ExitCode RunBmp2Png(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace bmp2png
