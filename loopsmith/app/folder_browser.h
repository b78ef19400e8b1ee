// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder browser: Drive1 moves Dir1, every change of Dir1 moves File1, and a double-click
// (or Enter) in File1 reports the files selected there as chosen. Folders and files are named by
// the file system's own bytes.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace loopsmith {

class DriveList;
class FolderList;
class GifFileList;

class FolderBrowser : public QObject {
    Q_OBJECT
public:
    // Wires the three lists, which stay owned by their window, and shows the folder current
    // at start; when that one has gone (a terminal left in a deleted folder), home or the root,
    // so that the browser always has a folder to show.
    FolderBrowser(DriveList* Drive1, FolderList* Dir1, GifFileList* File1, QObject* parent);

    // The folder that File1 lists.
    QByteArray folder() const;
    // Shows `folder` in Dir1 (which also moves File1) and then in File1; Drive1 stays. Each
    // list that cannot show it keeps its folder.
    void showFolder(const QByteArray& folder);
    // Moves Drive1 to the drive of `file`, then shows the folder holding it in Dir1 and File1.
    // False, the folder lists unchanged, when `file` is no existing file or its folder cannot
    // be shown.
    bool showFolderOf(const QString& file);

signals:
    // Files of File1 were double-clicked or taken with Enter: their full paths in the list's
    // order, never empty.
    void filesChosen(const QList<QByteArray>& paths);

private:
    void driveChange(const QString& root);
    void dirChange(const QByteArray& folder);

    DriveList* m_drive1;
    FolderList* m_dir1;
    GifFileList* m_file1;
};

} // namespace loopsmith
