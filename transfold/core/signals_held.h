// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals around file writing: holding the interrupting signals while a set of files is put in
// place, and removing the temporary files of unfinished writes when one ends the process.
#include <csignal>

#include <QByteArray>

namespace transfold {

// While it lives, SIGINT, SIGTERM and SIGHUP wait: one that arrives is delivered when the object is
// destroyed. They are blocked in the calling thread, and the cleanup of RemoveTemporaryFilesOnSignals
// also waits when another thread receives one meanwhile (it is then raised again at the end of the
// hold). Renaming a set of complete files into place under it means an interrupt finds either all of
// them renamed or none.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    // The held signal that has arrived, taken so that it is not delivered; 0 when none has.
    int takePending();
    // What the program asked to happen to a signal held while a set of files is put in place.
    static bool signalsEndAfterPlacing();

private:
    sigset_t m_held;
    sigset_t m_previous;
};

// What a signal held while a set of files is put in place does once all of them are in place.
enum class HeldSignal {
    Noted, // taken and told as a warning of the commit: a command's run ends as it would, with a note
    Ends,  // delivered then, ending the process by that signal: a window closes as the signal asks
};

// From now on SIGINT, SIGTERM and SIGHUP remove every registered temporary file and every
// registered folder that is empty, and then end the process with that signal (one the process was
// started ignoring, as under nohup, stays ignored); SIGXFSZ is ignored, so a write past a file-size
// limit fails ("File too large") and is cleaned up. `held` says what a signal that arrives while a
// set of files is put in place does. For a program's main() or a command's run; calling it again
// only sets `held`.
void RemoveTemporaryFilesOnSignals(HeldSignal held = HeldSignal::Noted);

// Marks the file `native` (a temporary file being written) for removal by those signals; the value
// is the slot to pass to ForgetTemporaryFile, or -1 when every slot is taken (the file is then
// only removed by its writer).
int RegisterTemporaryFile(const QByteArray& native);

// The file of `slot` is no longer removed by a signal (it was renamed into place or removed).
void ForgetTemporaryFile(int slot);

// Marks the folder `native`, made by this run to hold its files, for removal by those signals when
// it is still empty then; a folder made inside it is registered after it. The value is the slot to
// pass to ForgetMadeFolder, or -1 when every slot is taken.
int RegisterMadeFolder(const QByteArray& native);

// The folder of `slot` is no longer removed by a signal (it holds the files put in place, or its
// writer removed it).
void ForgetMadeFolder(int slot);

// The signal's name for a message, "SIGINT" for 2.
const char* SignalName(int signal);

} // namespace transfold
