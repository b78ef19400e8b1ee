// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/program_start.h"

#include "transfold/app/form_main.h"
#include "transfold/app/masters_controller.h"
#include "transfold/core/native_name.h"
#include "transfold/core/signals_held.h"

namespace transfold::app {

namespace {

// Sorts the start arguments into a command line, a usage error or a window with pictures, then
// feeds those pictures to the window. ReadProgramStart only reads its list and fills a
// ProgramStart; DropStartPictures later takes the kept pictures and collects the refusals. Both
// use the same limit of sides.
constexpr int kSides = 2;

bool IsCommandWord(const QString& arg)
{
    // A leading "--" is no command, so that the loop in ReadProgramStart can take it as the
    // marker.
    return arg == QLatin1String("render") || (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("--"));
}

} // namespace

ProgramStart ReadProgramStart(const QStringList& args)
{
    ProgramStart start;
    if (!args.isEmpty() && IsCommandWord(args.first())) {
        start.kind = ProgramStart::StartKind::CommandLine;
        return start;
    }
    bool filesOnly = false;
    QStringList files;
    for (const QString& arg : args) {
        if (!filesOnly && arg == QLatin1String("--")) {
            filesOnly = true;
        } else if (!filesOnly && arg.startsWith(QLatin1Char('-'))) {
            // The files read so far are dropped: pictures and unused are filled only after the
            // loop.
            start.kind = ProgramStart::StartKind::BadUsage;
            start.message = QStringLiteral("unknown option \"%1\" after a picture file; a file whose name "
                                           "starts with - is given as ./%1 or after --")
                                .arg(arg);
            return start;
        } else {
            files << arg;
        }
    }
    // With a, b and c given, pictures gets a and b, and unused gets c; with fewer files mid
    // returns what there is.
    start.pictures = files.mid(0, kSides);
    start.unused = files.mid(kSides);
    return start;
}

QStringList DropStartPictures(FormMain& window, const QStringList& pictures)
{
    QStringList refused;
    for (int side = 0; side < kSides && side < pictures.size(); ++side) {
        // a drop names its file by an absolute path
        const Status dropped = window.masters().Drop(SideAt(side), {AbsoluteName(pictures[side])});
        if (!dropped.ok()) {
            refused << dropped.describe();
        }
    }
    return refused;
}

void HandleSignalsForWindow()
{
    RemoveTemporaryFilesOnSignals(HeldSignal::Ends);
}

} // namespace transfold::app
