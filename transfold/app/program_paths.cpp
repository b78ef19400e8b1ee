// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/program_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace transfold::app {

namespace {

// Works out the program's folders and files by testing the disk in a fixed order of preference.
// ResolveProgramFolder chooses between the executable's folder and a per-user one, and
// ExportStartFolder compares its result with the executable's folder to see which it was. The help
// page serves twice: FindHelpPage looks for it, and its place marks an installed bin folder.
const QString kHelpPage = QStringLiteral("transfoldHelp.htm");

bool IsInstalledBinFolder(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    return !QFileInfo(folder.filePath(kHelpPage)).exists() &&
           QFileInfo(folder.filePath(QStringLiteral("../share/transfold/") + kHelpPage)).isFile();
}

} // namespace

QString ResolveProgramFolder(const QString& executableFolder)
{
    const QFileInfo info(executableFolder);
    // Being writable is not enough: an installed bin folder is writable too when root runs the
    // program.
    if (info.isDir() && info.isWritable() && !IsInstalledBinFolder(executableFolder)) {
        return QDir(executableFolder).absolutePath();
    }
    // This location contains the application's name, so setApplicationName() has to run before
    // this function.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString ExportStartFolder(const QString& programFolder, const QString& executableFolder)
{
    // absolutePath() evens out relative paths and "..", but does not resolve symbolic links: a
    // folder reached through a link counts as a different one.
    if (QDir(programFolder).absolutePath() == QDir(executableFolder).absolutePath()) {
        return programFolder;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

QString FindConverter(const QString& folder)
{
    // Sorting by name makes the result independent of the order on disk: with both bmp2png and
    // bmp2png.exe present, bmp2png is returned.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString upper = entry.fileName().toUpper();
        if (upper == QLatin1String("BMP2PNG") || upper == QLatin1String("BMP2PNG.EXE")) {
            return entry.absoluteFilePath();
        }
    }
    return {};
}

QString FindHelpPage(const QString& executableFolder)
{
    const QString beside = QDir(executableFolder).filePath(kHelpPage);
    const QStringList candidates{
        beside,
        QDir(executableFolder).filePath(QStringLiteral("../share/transfold/") + kHelpPage),
    };
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile()) {
            return QFileInfo(path).absoluteFilePath();
        }
    }
    const QString located =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("transfold/") + kHelpPage);
    return located.isEmpty() ? beside : located;
}

} // namespace transfold::app
