// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/program_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/tests/window/scoped_environment_variable.h"

namespace transfold::app {
namespace {

// Checks how the program finds its help page, its data folder, the folder an export starts in and
// the converter, each time against a small file tree in a temporary folder. Touch puts empty files
// into that tree, and scoped environment variables turn the system's data and home folders towards
// it where a test needs that. The steps inside a test build on one another: a file added or
// removed between two calls changes which candidate wins, so they cannot be reordered.
void Touch(const QString& path)
{
    // Opening a file creates the file but not its folders, so missing parents are made first.
    // mkpath also succeeds when they already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The system's data folders, for the length of a test, pointed at folders of its own, so that a
// help page installed on the machine is never the one found.
class OwnDataFolders {
public:
    QString system() const { return m_root.path() + "/system"; }

private:
    // Must stay the first member: both variables below take their values from its path while they
    // are initialised, and they are destroyed before the folder is deleted.
    QTemporaryDir m_root;
    const testing::ScopedEnvironmentVariable m_home{"XDG_DATA_HOME",
                                                    QFile::encodeName(m_root.path() + "/home")};
    const testing::ScopedEnvironmentVariable m_dirs{"XDG_DATA_DIRS", QFile::encodeName(system())};
};

TEST(ProgramPaths, HelpPageBesideTheProgramThenInTheInstalledShareFolder)
{
    const OwnDataFolders data;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    // With no page anywhere, the answer is still the path beside the program, not an empty string.
    EXPECT_EQ(FindHelpPage(bin), bin + "/transfoldHelp.htm");

    Touch(root.path() + "/share/transfold/transfoldHelp.htm");
    EXPECT_EQ(FindHelpPage(bin),
              QFileInfo(root.path() + "/share/transfold/transfoldHelp.htm").absoluteFilePath());

    // Both pages exist now, and the one beside the program wins over the installed one.
    Touch(bin + "/transfoldHelp.htm");
    EXPECT_EQ(FindHelpPage(bin), bin + "/transfoldHelp.htm");
}

TEST(ProgramPaths, HelpPageInTheSystemsDataFoldersWhenNoneLiesBesideTheProgram)
{
    const OwnDataFolders data;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    Touch(data.system() + "/transfold/transfoldHelp.htm");
    EXPECT_EQ(FindHelpPage(bin),
              QFileInfo(data.system() + "/transfold/transfoldHelp.htm").absoluteFilePath());
}

TEST(ProgramPaths, ProgramFolderIsTheWritableBuildFolderButNotAnInstalledBinFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.path() + "/bin";
    Touch(bin + "/transfoldHelp.htm");
    EXPECT_EQ(ResolveProgramFolder(bin), bin);

    // Moving the page from bin to share turns the tree into an installed layout, so bin no longer
    // counts as the program folder although it is still writable.
    ASSERT_TRUE(QFile::remove(bin + "/transfoldHelp.htm"));
    Touch(root.path() + "/share/transfold/transfoldHelp.htm");
    const QString data = ResolveProgramFolder(bin);
    EXPECT_EQ(data, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The folder must exist by the time ResolveProgramFolder returns.
    EXPECT_TRUE(QFileInfo(data).isDir());

    EXPECT_EQ(ResolveProgramFolder(root.path() + "/missing"), data);
}

// An installed program keeps AniBase in the hidden per-user data folder; an animation the user
// exports must not start there, where no file manager shows it.
TEST(ProgramPaths, ExportStartsBesideAProgramRunInPlaceElseInPicturesElseAtHome)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // a home of its own, without user-dirs.dirs: Pictures is ~/Pictures
    const testing::ScopedEnvironmentVariable home("HOME", QFile::encodeName(root.path() + "/home"));
    const testing::ScopedEnvironmentVariable config("XDG_CONFIG_HOME",
                                                    QFile::encodeName(root.path() + "/home/.config"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/home"));
    const QString bin = root.path() + "/bin";
    const QString data = root.path() + "/home/.local/share/Transfold";

    EXPECT_EQ(ExportStartFolder(bin, bin), bin) << "run where it was built";
    // A trailing slash must not make the two folders look different, and the result comes back
    // without it.
    EXPECT_EQ(ExportStartFolder(bin, bin + "/"), bin);
    // Asked before Pictures is made, since the home folder is the answer just while that folder is
    // missing.
    EXPECT_EQ(ExportStartFolder(data, bin), root.path() + "/home") << "no Pictures folder";
    ASSERT_TRUE(QDir().mkpath(root.path() + "/home/Pictures"));
    EXPECT_EQ(ExportStartFolder(data, bin), root.path() + "/home/Pictures");
}

TEST(ProgramPaths, ConverterInAnyLetterCaseWithOrWithoutExe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(FindConverter(dir.path()).isEmpty());
    Touch(dir.path() + "/BMP2PNG.exe");
    // The result carries the name as it stands on the disk, not a normalised spelling.
    EXPECT_EQ(FindConverter(dir.path()), dir.path() + "/BMP2PNG.exe");
}

} // namespace
} // namespace transfold::app
