// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a built program as a separate process, for the tests that need conditions a process
// cannot set for itself (a preloaded library, a signal, the C locale), and reading back what it
// left on disk.
#include <map>
#include <vector>

#include <QByteArray>
#include <QString>

namespace transfold::test {

struct ProgramRun {
    int status = -1; // the exit status, or -1 when the program did not exit
    int signal = 0;  // the signal that ended it, or 0
    QByteArray out;  // what it wrote to its standard output
    QByteArray err;  // what it wrote to its standard error, when that was caught
};

// Starts `argv` (argv[0] the program's path, every argument as bytes) and waits for it. Its
// environment is the C locale, the offscreen platform and the sanitizer setting a preloaded library
// needs, then `environment` ("NAME=VALUE"). It runs in `workingFolder` (bytes; the caller's when
// empty); its standard output goes to the file `outPath` and, when `errPath` is not empty, its
// standard error to `errPath`; both are read back into the result.
ProgramRun RunProgram(std::vector<QByteArray> argv, const std::vector<QByteArray>& environment,
                      const QByteArray& outPath, const QByteArray& errPath = {},
                      const QByteArray& workingFolder = {});

// The bytes of the file at `path` (a name as the system takes it); empty when it cannot be read.
QByteArray ReadBytes(const QByteArray& path);

// Every name in the folder and its bytes, hidden files included.
std::map<QString, QByteArray> FolderContents(const QString& folder);

} // namespace transfold::test
