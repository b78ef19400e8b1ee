// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private XDG_RUNTIME_DIR for a headless run that was started without one (from cron, ssh or a
// container), so that Qt does not warn on stderr about the missing folder. The command line needs
// no runtime folder of its own; it only has to be quiet when it succeeds.
#include <QByteArray>

namespace transfold::app {

class PrivateRuntimeFolder {
public:
    // When XDG_RUNTIME_DIR is unset or empty: makes a new folder only we may enter (mode 0700) in
    // the temporary folder and points XDG_RUNTIME_DIR at it. Otherwise does nothing. The folder
    // (while empty) is removed on every way out the process lives to handle: the destructor, exit(),
    // and the ending signals (SIGINT, SIGTERM and SIGHUP through RemoveTemporaryFilesOnSignals,
    // which this sets up, and SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
    // SIGXCPU and SIGABRT where they are left at their default), each of which then ends the
    // process as it would have. One at a time.
    PrivateRuntimeFolder();
    // Removes the folder again (only when it is empty) and unsets the variable it set.
    ~PrivateRuntimeFolder();

    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    QByteArray m_path;
    int m_slot = -1; // its registration for the signal cleanup
};

} // namespace transfold::app
