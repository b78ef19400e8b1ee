#pragma once
// The headless command line: transfold render -o DIR [options], transfold --help.
#include <QStringList>
#include <QTextStream>

namespace transfold {

// args exclude the program name. Needs a QGuiApplication. Returns the exit status: 0 on success,
// 1 for a failure while rendering or writing, 2 for bad arguments. Nothing is written on failure.
int RunCommandLine(const QStringList& args, QTextStream& out, QTextStream& err);

// The text that --help prints.
QString CommandLineHelp();

} // namespace transfold
