// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>

#include "transfold/bmp2png/run.h"
#include "transfold/core/native_name.h"
#include "transfold/core/signals_held.h"
#include "transfold/core/standard_output.h"

int main(int argc, char* argv[])
{
    // a signal that arrives while a file and its record are put in place ends the run once both are
    transfold::RemoveTemporaryFilesOnSignals(transfold::HeldSignal::Ends);
    // the names as their own bytes, whatever the locale: Qt's decoding would change a name that is
    // not UTF-8
    const QStringList args = transfold::NativeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bmp2png::ExitCode code = bmp2png::RunBmp2Png(args, out, err);
    // the -i lines and the help must reach a redirection as the files do
    if (const transfold::Status closed = transfold::CloseStandardOutput(out); !closed.ok()) {
        err << "bmp2png: " << closed.message() << Qt::endl;
        return static_cast<int>(bmp2png::ExitCode::SomeFailed);
    }
    return static_cast<int>(code);
}
