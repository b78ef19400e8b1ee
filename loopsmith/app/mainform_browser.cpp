// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser: Drive1 moves Dir1, and every change of Dir1 moves File1.
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace loopsmith {

// The drive's remembered folder, or the nearest folder above it that can still be opened. A
// drive that cannot be read at all gives the choice back: Drive1 returns to the drive of Dir1.
void mainform::driveChange(const QString& root)
{
    QString folder = Drive1->folderOn(root);
    while (!Dir1->setPath(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (folder == root || parent == folder || Drive1->driveOf(parent) != root) {
            const QSignalBlocker blocker(Drive1);
            Drive1->setDriveOf(Dir1->path());
            return;
        }
        folder = parent;
    }
}

void mainform::dirChange(const QString& folder)
{
    File1->setFolder(folder);
    Drive1->rememberFolder(folder);
}

} // namespace loopsmith
