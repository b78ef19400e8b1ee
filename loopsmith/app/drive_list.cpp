// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/drive_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace loopsmith {

namespace {

// Matches whole folder names: the root "/mnt/a" holds "/mnt/a" and "/mnt/a/b", but not "/mnt/ab".
bool Holds(const QString& root, const QString& path)
{
    // The general test below would look for "//" here and miss paths such as "/home".
    if (root == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            emit driveChanged(itemData(index).toString());
        }
    });
}

QStringList DriveList::mountedVolumeRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // bind mounts of single files (common in containers) are no place to browse
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
            roots << volume.rootPath();
        }
    }
    // With "/" in the list, driveOf finds a volume for any absolute path.
    if (!roots.contains(QStringLiteral("/"))) {
        roots << QStringLiteral("/");
    }
    roots.removeDuplicates();
    roots.sort();
    return roots;
}

void DriveList::setVolumes(const QStringList& roots)
{
    // Clearing and refilling move the current index, which would otherwise emit driveChanged for
    // passing selections.
    const QSignalBlocker blocker(this);
    const QString before = drive();
    clear();
    for (const QString& root : roots) {
        addItem(root, root);
    }
    // The selection is found again by its root, as its index may have shifted; a volume now gone
    // gives -1, and the first row is taken.
    const int index = findData(before);
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveList::showPopup()
{
    setVolumes(mountedVolumeRoots());
    QComboBox::showPopup();
}

QString DriveList::drive() const
{
    return currentIndex() >= 0 ? currentData().toString() : QString();
}

QString DriveList::driveOf(const QString& path) const
{
    const QString clean = QDir::cleanPath(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // Several roots can hold one path: for "/home/x", both "/" and "/home" do, and the longer
        // "/home" wins.
        if (Holds(root, clean) && root.size() > best.size()) {
            best = root;
        }
    }
    return best;
}

bool DriveList::setDriveOf(const QString& path)
{
    const QString root = driveOf(path);
    if (root.isEmpty()) {
        return false;
    }
    // Emits driveChanged only if the index differs from the current one.
    setCurrentIndex(findData(root));
    return true;
}

QByteArray DriveList::folderOn(const QString& drive) const
{
    return m_folders.value(drive, QFile::encodeName(drive));
}

void DriveList::rememberFolder(const QByteArray& folder)
{
    // The decoded text only finds the volume; the folder is kept as its original bytes, so a name
    // that does not decode cleanly is not altered.
    const QString root = driveOf(QFile::decodeName(folder));
    if (!root.isEmpty()) {
        m_folders.insert(root, folder);
    }
}

} // namespace loopsmith
