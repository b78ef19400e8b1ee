// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line run in process, as the command-line tests drive it.
#include <QString>
#include <QStringList>

namespace transfold::test {

struct CliRun {
    int status;
    QString out;
    QString err;
};

// RunCommandLine on `args` (the words after the program's name), its exit status and what it wrote.
CliRun Cli(const QStringList& args);

} // namespace transfold::test
