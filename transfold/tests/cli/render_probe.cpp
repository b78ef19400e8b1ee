// SPDX-License-Identifier: GPL-3.0-or-later
// transfold's command line alone, as a program the tests start (under LD_PRELOAD, with names that
// are not UTF-8); the arguments are taken as the program takes them.
#include <QGuiApplication>
#include <QTextStream>

#include "transfold/cli/command_line.h"
#include "transfold/core/native_name.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = transfold::NativeArguments(argc, argv);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return static_cast<int>(transfold::RunCommandLine(args, out, err));
}
