// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Transfold finds its folder, its converter and its help page.
#include <QString>

namespace transfold::app {

// The program's folder F, which holds AniBase: the executable's folder when it is writable and not
// an installed program's bin folder (one with the help page in ../share/transfold and none beside
// it), else the per-user data folder (created when missing). Resolved once at start.
QString ResolveProgramFolder(const QString& executableFolder);

// Where Export Animation's dialog starts at first: `programFolder` when it is the executable's own
// folder (a program run where it was built or unpacked), else the user's Pictures folder when it
// exists, else the home folder; never the per-user data folder, which the user does not see.
QString ExportStartFolder(const QString& programFolder, const QString& executableFolder);

// A file in `folder` whose name, in upper case, is "BMP2PNG" or "BMP2PNG.EXE"; empty when none.
QString FindConverter(const QString& folder);

// transfoldHelp.htm beside the executable, else in ../share/transfold of an installed program,
// else in a transfold folder of the system's data folders; the first of those paths when none
// has the page (opening it then fails quietly).
QString FindHelpPage(const QString& executableFolder);

} // namespace transfold::app
