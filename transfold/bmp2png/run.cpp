// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/run.h"

#include <cstring>
#include <sys/stat.h>

#include "transfold/bmp2png/gif_convert.h"
#include "transfold/bmp2png/options.h"
#include "transfold/bmp2png/pattern_expand.h"
#include "transfold/bmp2png/png_convert.h"
#include "transfold/core/native_name.h"

namespace bmp2png {

namespace {

// Why a file named on the command line cannot be converted before it is opened: an empty name, or
// something other than a regular file (or a link to one), which would never end or is no bitmap;
// empty when it may be read. A missing file is left to the reading, which names the system's reason.
QString RefusedName(const QString& name)
{
    if (name.isEmpty()) {
        return QStringLiteral("an empty name names no file");
    }
    struct stat info {};
    if (::stat(transfold::NativeName(name).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return QStringLiteral("%1: not a regular file").arg(name);
    }
    return {};
}

// Every file the patterns name, in order; a pattern that matches nothing, and a named file that
// cannot be converted, are reported.
QStringList CollectFiles(const QStringList& patterns, QTextStream& err, bool& anyFailed,
                         qsizetype& refusedCount)
{
    QStringList files;
    for (const QString& pattern : patterns) {
        if (!HasWildcard(pattern)) {
            if (const QString why = RefusedName(pattern); !why.isEmpty()) {
                err << "bmp2png: " << why << "\n";
                anyFailed = true;
                ++refusedCount;
                continue;
            }
        }
        int listError = 0;
        const QStringList matched = ExpandPattern(pattern, &listError);
        if (matched.isEmpty()) {
            // a folder that cannot be listed says why, not merely that nothing matched
            err << "bmp2png: no file matches " << pattern;
            if (listError != 0) {
                err << " (its folder cannot be read: " << QString::fromLocal8Bit(std::strerror(listError))
                    << ")";
            }
            err << "\n";
            anyFailed = true;
        }
        files << matched;
    }
    return files;
}

} // namespace

ExitCode RunBmp2Png(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Result<Options> parsed = ParseOptions(args);
    if (!parsed.ok()) {
        err << "bmp2png: " << parsed.message() << "\n"
            << "Try 'bmp2png --help'.\n";
        return ExitCode::BadCommandLine;
    }
    const Options& options = parsed.value();
    if (options.help) {
        out << UsageText();
        return ExitCode::Converted;
    }
    bool anyFailed = false;
    qsizetype refused = 0;
    const QStringList files = CollectFiles(options.patterns, err, anyFailed, refused);
    qsizetype converted = 0;
    const auto report = [&](const QString& file, const Result<Conversion>& result) {
        // each line goes out as its file is done, so a log or a pipe follows the run and keeps
        // the files done before an interrupt
        if (result.ok()) {
            ++converted;
            if (options.info) {
                out << file << " -> " << result.value().outputPath << ": " << result.value().description
                    << "\n";
                out.flush();
            }
            return;
        }
        anyFailed = true;
        err << "bmp2png: " << result.message() << "\n";
        err.flush();
    };
    if (options.gif) {
        ConvertFilesToGif(files, [&](int k, const Result<Conversion>& result) { report(files[k], result); });
    } else {
        for (const QString& file : files) {
            report(file, ConvertFile(file, options.palette8));
        }
    }
    if (options.summary && anyFailed) {
        err << "bmp2png: " << converted << " converted, " << (files.size() + refused - converted)
            << " failed\n";
    }
    out.flush();
    err.flush();
    return anyFailed ? ExitCode::SomeFailed : ExitCode::Converted;
}

} // namespace bmp2png
