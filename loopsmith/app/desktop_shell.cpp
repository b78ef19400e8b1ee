// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/desktop_shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace loopsmith {

void DesktopShell::openDocument(const QString& path)
{
    // fromLocalFile makes a file URL of the path, so a "#" or "?" in a name stays part of it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopShell::beep()
{
    QApplication::beep();
}

} // namespace loopsmith
