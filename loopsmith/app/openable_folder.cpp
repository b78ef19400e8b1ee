// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/openable_folder.h"

#include <QDir>
#include <QFileInfo>

namespace loopsmith {

// Turns away an empty name before QFileInfo sees it, then tests for a readable, enterable
// directory and cleans its absolute path textually, keeping symlinks.
QString OpenableFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        return QString();
    }
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return QString();
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace loopsmith
