// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's command line: single-letter flags (may be grouped, "-8ei") and file patterns.
#include <QString>
#include <QStringList>

#include "transfold/bmp2png/result.h"

namespace bmp2png {

struct Options {
    bool palette8 = false; // -8: an 8-bit palette PNG when the picture has at most 256 colours
    bool gif = false;      // -g, --gif: a single-image GIF in place of the PNG
    bool summary = false;  // -e: after a failure, end with a line counting converted and failed files
    bool info = false;     // -i: one information line per file converted
    bool help = false;     // -h, --help
    QStringList patterns;  // file names or wildcard patterns, in the order given
};

// Reads the arguments after the program name. "--" ends the options; a lone "-" is a pattern.
// An unknown flag, or no pattern without --help, is BadCommandLine with a message saying which.
Result<Options> ParseOptions(const QStringList& args);

// The text that --help prints.
QString UsageText();

} // namespace bmp2png
