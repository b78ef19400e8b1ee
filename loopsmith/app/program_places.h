// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its files: `prev.gif` and the two pages go into the program folder;
// the help page is read from there or, for an installed program, from its data folder.
#include <QString>
#include <QStringList>

namespace loopsmith {

struct ProgramPlaces {
    QString folder;   // the program folder, no trailing "/"
    QString helpPage; // the help page to open when the program folder holds none
};

// The executable's folder when it is writable, else `dataFolder` (created when missing).
QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder);

// The first of `candidates` that exists; the first candidate when none does.
QString FirstExistingFile(const QStringList& candidates);

// Resolves both places for the running program (needs a QCoreApplication).
ProgramPlaces ResolveProgramPlaces();

} // namespace loopsmith
