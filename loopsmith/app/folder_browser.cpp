// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/folder_browser.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"

namespace loopsmith {

// Keeps three lists on one folder. A drive picked in Drive1 is turned into a folder for Dir1, and
// Dir1's pathChanged then makes File1 list that folder and Drive1 remember it. The start folder is
// set before the signals are connected, so the constructor brings File1 and Drive1 into step
// itself.
FolderBrowser::FolderBrowser(DriveList* Drive1, FolderList* Dir1, GifFileList* File1, QObject* parent)
    : QObject(parent),
      m_drive1(Drive1),
      m_dir1(Dir1),
      m_file1(File1)
{
    for (const QString& start : {QDir::currentPath(), QDir::homePath(), QDir::rootPath()}) {
        if (m_dir1->setPath(start)) {
            break;
        }
    }
    m_drive1->setDriveOf(m_dir1->path());
    m_file1->setFolder(m_dir1->path());
    m_drive1->rememberFolder(m_dir1->path());

    connect(m_drive1, &DriveList::driveChanged, this, &FolderBrowser::driveChange);
    connect(m_dir1, &FolderList::pathChanged, this, &FolderBrowser::dirChange);
    connect(m_file1, &GifFileList::fileActivated, this, [this] {
        const QStringList paths = m_file1->selectedFilePaths();
        if (!paths.isEmpty()) {
            emit filesChosen(paths);
        }
    });
}

QString FolderBrowser::folder() const
{
    return m_file1->folder();
}

void FolderBrowser::showFolder(const QString& folder)
{
    m_dir1->setPath(folder);
    m_file1->setFolder(folder);
}

bool FolderBrowser::showFolderOf(const QString& file)
{
    m_drive1->setDriveOf(file);
    const QFileInfo info(file);
    if (!info.isFile() || !m_dir1->setPath(info.absolutePath())) {
        return false;
    }
    // When Dir1 already stood on this folder, setPath returns true without emitting pathChanged,
    // so dirChange has not run and File1 may still list another folder.
    m_file1->setFolder(m_dir1->path());
    return true;
}

// The drive's remembered folder, or the nearest folder above it that can still be opened. A
// drive that cannot be read at all gives the choice back: Drive1 returns to the drive of Dir1.
void FolderBrowser::driveChange(const QString& root)
{
    QString folder = m_drive1->folderOn(root);
    // With root "/media/usb" and remembered folder "/media/usb/a/b", a missing "b" leads to
    // "/media/usb/a", then to the root itself. A failed setPath leaves Dir1 as it was, so its path
    // still names the old folder when the climb gives up.
    while (!m_dir1->setPath(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (folder == root || parent == folder || m_drive1->driveOf(parent) != root) {
            // A driveChanged sent from here would start this method again.
            const QSignalBlocker blocker(m_drive1);
            m_drive1->setDriveOf(m_dir1->path());
            return;
        }
        folder = parent;
    }
}

void FolderBrowser::dirChange(const QString& folder)
{
    m_file1->setFolder(folder);
    m_drive1->rememberFolder(folder);
}

} // namespace loopsmith
