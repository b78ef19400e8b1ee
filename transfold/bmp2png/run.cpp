#include "run.h"

#include "options.h"
#include "pattern_expand.h"
#include "png_convert.h"

namespace bmp2png {

namespace {

// Every file the patterns name, in order; a pattern that matches nothing is reported.
QStringList CollectFiles(const QStringList& patterns, QTextStream& err, bool& anyFailed)
{
    QStringList files;
    for (const QString& pattern : patterns) {
        const QStringList matched = ExpandPattern(pattern);
        if (matched.isEmpty()) {
            err << "bmp2png: no file matches " << pattern << "\n";
            anyFailed = true;
        }
        files << matched;
    }
    return files;
}

} // namespace

ExitCode RunBmp2Png(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.isEmpty()) {
        err << "bmp2png: " << parsed.error << "\n"
            << "Try 'bmp2png --help'.\n";
        return ExitCode::BadCommandLine;
    }
    const Options& options = parsed.options;
    if (options.help) {
        out << UsageText();
        return ExitCode::Converted;
    }
    bool anyFailed = false;
    const QStringList files = CollectFiles(options.patterns, err, anyFailed);
    qsizetype converted = 0;
    for (const QString& file : files) {
        const ConvertResult result = ConvertFile(file, options.palette8);
        if (result.ok) {
            ++converted;
            if (options.info)
                out << file << " -> " << result.pngPath << ": " << result.description << "\n";
            continue;
        }
        anyFailed = true;
        err << "bmp2png: " << result.message << "\n";
    }
    if (options.summary && anyFailed)
        err << "bmp2png: " << converted << " converted, " << (files.size() - converted) << " failed\n";
    out.flush();
    err.flush();
    return anyFailed ? ExitCode::SomeFailed : ExitCode::Converted;
}

} // namespace bmp2png
