// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `Drive1`: the mounted volumes, each remembering the folder last shown on it, as a drive
// keeps its current folder.
#include <QByteArray>
#include <QComboBox>
#include <QHash>
#include <QString>
#include <QStringList>

namespace loopsmith {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Fills the list with the volume roots; keeps the remembered folders.
    void setVolumes(const QStringList& roots);
    // The real and ready mounted volumes of this machine.
    static QStringList mountedVolumeRoots();

    // The volume whose root is the longest one holding `path` (existing or not); empty when none.
    QString driveOf(const QString& path) const;
    // Selects the volume holding `path`; false when no listed volume holds it.
    bool setDriveOf(const QString& path);

    // The folder last shown on `drive` (as the file system's bytes), its root when none.
    QByteArray folderOn(const QString& drive) const;
    void rememberFolder(const QByteArray& folder);

    // Reads the volumes again, so that one mounted since the start can be chosen.
    void showPopup() override;

signals:
    // A really changed selection, by the user or by the program.
    void driveChanged(const QString& root);

private:
    // The root of the selected volume; empty when none is.
    QString drive() const;
    QHash<QString, QByteArray> m_folders;
};

} // namespace loopsmith
