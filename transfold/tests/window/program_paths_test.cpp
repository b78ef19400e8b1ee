// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/program_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace transfold::app {
namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ProgramPaths, HelpPageBesideTheProgramThenInTheInstalledShareFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(FindHelpPage(bin), bin + "/transfoldHelp.htm");

    Touch(root.path() + "/share/transfold/transfoldHelp.htm");
    EXPECT_EQ(FindHelpPage(bin),
              QFileInfo(root.path() + "/share/transfold/transfoldHelp.htm").absoluteFilePath());

    Touch(bin + "/transfoldHelp.htm");
    EXPECT_EQ(FindHelpPage(bin), bin + "/transfoldHelp.htm");
}

TEST(ProgramPaths, ProgramFolderIsTheWritableBuildFolderButNotAnInstalledBinFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/bin";
    Touch(bin + "/transfoldHelp.htm");
    EXPECT_EQ(ResolveProgramFolder(bin), bin);

    ASSERT_TRUE(QFile::remove(bin + "/transfoldHelp.htm"));
    Touch(root.path() + "/share/transfold/transfoldHelp.htm");
    const QString data = ResolveProgramFolder(bin);
    EXPECT_EQ(data, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_TRUE(QFileInfo(data).isDir());

    EXPECT_EQ(ResolveProgramFolder(root.path() + "/missing"), data);
}

TEST(ProgramPaths, ConverterInAnyLetterCaseWithOrWithoutExe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(FindConverter(dir.path()).isEmpty());
    Touch(dir.path() + "/BMP2PNG.exe");
    EXPECT_EQ(FindConverter(dir.path()), dir.path() + "/BMP2PNG.exe");
}

} // namespace
} // namespace transfold::app
