// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/cli/command_line_run.h"

#include <QTextStream>

#include "transfold/cli/command_line.h"

namespace transfold::test {

// Runs the command line in process with its two streams collected in strings, flushing both before
// the strings are copied into the result.
CliRun Cli(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int status = static_cast<int>(RunCommandLine(args, o, e));
    o.flush();
    e.flush();
    return {status, out, err};
}

} // namespace transfold::test
