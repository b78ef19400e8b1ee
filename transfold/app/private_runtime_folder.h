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
    // the temporary folder and points XDG_RUNTIME_DIR at it. Otherwise does nothing.
    PrivateRuntimeFolder();
    // Removes the folder again (only when it is empty) and unsets the variable it set.
    ~PrivateRuntimeFolder();

    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    QByteArray m_path;
};

} // namespace transfold::app
