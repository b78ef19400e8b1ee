// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/program_places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace loopsmith {

namespace {

const QString kHelpPage = QStringLiteral("lsmhelp.htm");

} // namespace

QString ChooseProgramFolder(const QString& executableFolder, const QString& dataFolder)
{
    const QFileInfo exe(executableFolder);
    if (exe.isDir() && exe.isWritable()) {
        return QDir::cleanPath(exe.absoluteFilePath());
    }
    QDir().mkpath(dataFolder);
    return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
}

QString FirstExistingFile(const QStringList& candidates)
{
    for (const QString& file : candidates) {
        if (QFileInfo(file).isFile()) {
            return file;
        }
    }
    return candidates.isEmpty() ? QString() : candidates.first();
}

ProgramPlaces ResolveProgramPlaces()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    ProgramPlaces places;
    QStringList help{QDir(exeFolder).filePath(kHelpPage),
                     QDir::cleanPath(exeFolder + QStringLiteral("/../share/loopsmith/") + kHelpPage),
                     QStringLiteral(LOOPSMITH_INSTALL_DATADIR "/") + kHelpPage};
    // An installed program (no help page beside it, one in a data folder) keeps its files in the
    // per-user data folder even when it may write its own folder, as root may write /usr/bin.
    const bool installed = FirstExistingFile(help) != help[0];
    places.folder = ChooseProgramFolder(installed ? QString() : exeFolder,
                                        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString located =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("loopsmith/") + kHelpPage);
    if (!located.isEmpty()) {
        help << located;
    }
    places.helpPage = FirstExistingFile(help);
    return places;
}

} // namespace loopsmith
