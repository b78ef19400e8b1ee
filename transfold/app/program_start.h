// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How transfold was started: the headless command line, or the window with up to two pictures
// given as files ("Open with" from a file manager, or transfold FILE [FILE]).
#include <QString>
#include <QStringList>

namespace transfold::app {

class FormMain;

struct ProgramStart {
    enum class StartKind {
        Window,      // the window; pictures[i] is dropped on side i
        CommandLine, // render, --help, --version and any other option: RunCommandLine takes them
        BadUsage,    // an option after a file; message says which
    };
    StartKind kind = StartKind::Window;
    QStringList pictures; // at most two, in the order given
    QStringList unused;   // files past the second, which the window has no side for
    QString message;      // for BadUsage
};

// The program's arguments without the program name, as NativeArguments reads them (a picture's
// name that is not UTF-8 keeps its bytes). The command line's words (render, and
// options starting with "-") are only recognised first; everything else is a picture file, as is
// everything after "--". A file literally named render is given as ./render.
ProgramStart ReadProgramStart(const QStringList& args);

// Drops pictures[0] on side 0 and pictures[1] on side 1, each as a drop of that one file on the
// master's holder: a refused or unreadable file changes nothing in the window, as such a drop does.
// Returns why each refused file was not opened, naming it, in the order given; empty when all were.
QStringList DropStartPictures(FormMain& window, const QStringList& pictures);

// The window's signals: an interrupt, a termination or a hangup removes the temporary files of a
// SAVE under way and ends the program by that signal; one that arrives while SAVE puts its frames
// in place waits until every frame is in place and then ends the program the same way, so the
// window never outlives the signal and no frame is left half replaced. A write past a file-size
// limit fails with its reason instead of ending the program.
void HandleSignalsForWindow();

} // namespace transfold::app
