// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals around file writing: holding the interrupting signals while a set of files is put in
// place, and removing the temporary files of unfinished writes when one ends the process.
#include <QByteArray>
#include <csignal>
#include <pthread.h>

namespace transfold {

// While it lives, SIGINT, SIGTERM and SIGHUP wait (in the calling thread, and one that the system
// hands to another thread of the process is passed on to it): one that arrives is delivered when
// the object is destroyed. Renaming a set of complete files into place under it
// means an interrupt finds either all of them renamed or none.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    // The held signal that has arrived, taken so that it is not delivered; 0 when none has.
    int takePending();

private:
    sigset_t m_held;
    sigset_t m_previous;
    pthread_t m_previousHolder{}; // the holding thread before this hold, put back after it
};

// From now on SIGINT, SIGTERM and SIGHUP remove every registered temporary file and then end the
// process with that signal (one the process was started ignoring, as under nohup, stays ignored);
// SIGXFSZ is ignored, so a write past a file-size limit fails ("File too large") and is cleaned up.
// For a program's main() or a command's run; calling it again changes nothing.
void RemoveTemporaryFilesOnSignals();

// Marks the file `native` (a temporary file being written) for removal by those signals; the value
// is the slot to pass to ForgetTemporaryFile, or -1 when every slot is taken (the file is then
// only removed by its writer).
int RegisterTemporaryFile(const QByteArray& native);

// The file of `slot` is no longer removed by a signal (it was renamed into place or removed).
void ForgetTemporaryFile(int slot);

// The signal's name for a message, "SIGINT" for 2.
const char* SignalName(int signal);

} // namespace transfold
