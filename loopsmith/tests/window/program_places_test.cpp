// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files.
#include "loopsmith/app/program_places.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Tests the choice of the folder that holds the program's files, and of the help page among
// several candidates, against real temporary folders. The executable's own folder wins when it can
// be written to; otherwise the data folder is returned and exists afterwards.
TEST(ProgramPlaces, WritableExecutableFolderIsTheProgramFolder)
{
    QTemporaryDir exe;
    QTemporaryDir data;
    EXPECT_EQ(ChooseProgramFolder(exe.path(), data.path() + QStringLiteral("/Loopsmith")),
              QDir::cleanPath(exe.path()));
}

TEST(ProgramPlaces, ReadOnlyExecutableFolderFallsBackToTheCreatedDataFolder)
{
    // Root passes over permission bits, so taking write permission away below would not force the
    // fallback.
    if (geteuid() == 0) {
        GTEST_SKIP() << "every folder is writable for root";
    }
    QTemporaryDir exe;
    QTemporaryDir data;
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Neither "share" nor "Loopsmith" exists yet, so the missing parent has to be made as well.
    const QString wanted = data.path() + QStringLiteral("/share/Loopsmith");
    EXPECT_EQ(ChooseProgramFolder(exe.path(), wanted), wanted);
    EXPECT_TRUE(QDir(wanted).exists());
    // Write permission comes back before the QTemporaryDir destructor removes the folder.
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ProgramPlaces, HelpPageIsTheFirstThatExists)
{
    QTemporaryDir dir;
    const QString beside = dir.filePath(QStringLiteral("bin/lsmhelp.htm"));
    const QString installed = dir.filePath(QStringLiteral("share/loopsmith/lsmhelp.htm"));
    QDir().mkpath(dir.filePath(QStringLiteral("share/loopsmith")));
    // With no file at either path the first candidate comes back, not an empty string.
    EXPECT_EQ(FirstExistingFile({beside, installed}), beside) << "none exists";
    QFile file(installed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FirstExistingFile({beside, installed}), installed);
}

} // namespace
} // namespace loopsmith
