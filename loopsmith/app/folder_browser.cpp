// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/folder_browser.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"

namespace loopsmith {

// Keeps three lists on one folder by passing changes one way: a drive change sets Dir1, and Dir1's
// pathChanged then updates File1 and the folder remembered for the drive. The constructor sets the
// lists by direct calls first and connects the signals only afterwards.
FolderBrowser::FolderBrowser(DriveList* Drive1, FolderList* Dir1, GifFileList* File1, QObject* parent)
    : QObject(parent),
      m_drive1(Drive1),
      m_dir1(Dir1),
      m_file1(File1)
{
    // the folder current at start by its own bytes, which QDir::currentPath would not keep
    const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    const QByteArray starts[] = {current ? QByteArray(current.get()) : QByteArray(),
                                 QFile::encodeName(QDir::homePath()), QByteArrayLiteral("/")};
    for (const QByteArray& start : starts) {
        if (m_dir1->setNativePath(start)) {
            break;
        }
    }
    m_drive1->setDriveOf(m_dir1->path());
    m_file1->setNativeFolder(m_dir1->nativePath());
    m_drive1->rememberFolder(m_dir1->nativePath());

    connect(m_drive1, &DriveList::driveChanged, this, &FolderBrowser::driveChange);
    connect(m_dir1, &FolderList::pathChanged, this, &FolderBrowser::dirChange);
    connect(m_file1, &GifFileList::fileActivated, this, [this] {
        const QList<QByteArray> paths = m_file1->selectedFilePaths();
        if (!paths.isEmpty()) {
            emit filesChosen(paths);
        }
    });
}

QByteArray FolderBrowser::folder() const
{
    // Read from File1, not Dir1: the two can differ after showFolder when one of them refuses the
    // folder.
    return m_file1->nativeFolder();
}

void FolderBrowser::showFolder(const QByteArray& folder)
{
    m_dir1->setNativePath(folder);
    // Not redundant with dirChange: Dir1 emits nothing when it already shows `folder` or refuses
    // it.
    m_file1->setNativeFolder(folder);
}

bool FolderBrowser::showFolderOf(const QString& file)
{
    m_drive1->setDriveOf(file);
    const QFileInfo info(file);
    if (!info.isFile() || !m_dir1->setPath(info.absolutePath())) {
        return false;
    }
    // Needed when Dir1 already stood at this folder, as then no pathChanged reaches File1.
    m_file1->setNativeFolder(m_dir1->nativePath());
    return true;
}

// The drive's remembered folder, or the nearest folder above it that can still be opened. A
// drive that cannot be read at all gives the choice back: Drive1 returns to the drive of Dir1.
void FolderBrowser::driveChange(const QString& root)
{
    QByteArray folder = m_drive1->folderOn(root);
    // With root "/mnt/usb" and "/mnt/usb/a/b" remembered, this tries b, then a, then "/mnt/usb",
    // and then gives up. A folder that opens updates File1 through dirChange.
    while (!m_dir1->setNativePath(folder)) {
        const qsizetype slash = folder.lastIndexOf('/');
        const QByteArray parent = slash <= 0 ? QByteArrayLiteral("/") : folder.left(slash);
        // The `parent == folder` test ends the climb at "/", which is its own parent here.
        if (folder == QFile::encodeName(root) || parent == folder ||
            m_drive1->driveOf(QFile::decodeName(parent)) != root) {
            // Keeps this return from emitting driveChanged and so entering driveChange again.
            const QSignalBlocker blocker(m_drive1);
            m_drive1->setDriveOf(m_dir1->path());
            return;
        }
        folder = parent;
    }
}

void FolderBrowser::dirChange(const QByteArray& folder)
{
    m_file1->setNativeFolder(folder);
    m_drive1->rememberFolder(folder);
}

} // namespace loopsmith
