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
    places.folder =
        ChooseProgramFolder(exeFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QStringList help{QDir(exeFolder).filePath(kHelpPage),
                     QDir::cleanPath(exeFolder + QStringLiteral("/../share/loopsmith/") + kHelpPage),
                     QStringLiteral(LOOPSMITH_INSTALL_DATADIR "/") + kHelpPage};
    const QString located =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("loopsmith/") + kHelpPage);
    if (!located.isEmpty()) {
        help << located;
    }
    places.helpPage = FirstExistingFile(help);
    return places;
}

} // namespace loopsmith
