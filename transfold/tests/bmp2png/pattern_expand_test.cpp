// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/pattern_expand.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/native_name.h"

using namespace bmp2png;

namespace {

// Runs ExpandPattern on real temporary folders and compares the paths it returns, their order
// included. Touch creates the empty files to be matched; links, a FIFO and subfolders are added
// where the kind of entry matters. A name without wildcards takes another path: it comes back
// unchanged even if nothing exists there. The optional second argument reports why a folder could
// not be listed, which an empty result alone cannot tell.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST(PatternExpand, MatchesNamesInItsFolderSortedWithCaseAndDotsRespected)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path();
    for (const char* name :
         {"fade02.bmp", "fade01.bmp", "fade10.BMP", "fade03.png", "other.bmp", ".fade9.bmp"}) {
        Touch(f + "/" + name);
    }
    // Its name fits several patterns below but is in none of the expected lists, since folders are
    // not matched.
    ASSERT_TRUE(QDir(f).mkdir("fadedir.bmp"));

    struct Case {
        QString pattern;
        QStringList names;
    };
    // The names ending in .BMP and starting with a dot are the ones to watch: fade*.bmp leaves out
    // fade10.BMP, and *.bmp leaves out .fade9.bmp, which needs a pattern with its own leading dot.
    // In fade[0-1]* the brackets stand for one character, so fade02 matches by its 0.
    const Case cases[] = {
        {"fade*.bmp", {"fade01.bmp", "fade02.bmp"}},
        {"fade0?.*", {"fade01.bmp", "fade02.bmp", "fade03.png"}},
        {"fade[0-1]*", {"fade01.bmp", "fade02.bmp", "fade03.png", "fade10.BMP"}},
        {"*.bmp", {"fade01.bmp", "fade02.bmp", "other.bmp"}},
        {".*.bmp", {".fade9.bmp"}},
        {"nothing*.bmp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        QStringList expected;
        for (const QString& name : c.names) {
            expected << f + "/" + name;
        }
        EXPECT_EQ(ExpandPattern(f + "/" + c.pattern), expected);
    }
}

TEST(PatternExpand, LiteralNameIsKeptAndMissingFolderGivesNothing)
{
    EXPECT_EQ(ExpandPattern("/no/such/folder/a.bmp"), QStringList{"/no/such/folder/a.bmp"});
    EXPECT_TRUE(ExpandPattern("/no/such/folder/*.bmp").isEmpty());
    // Starts at a value that is neither success nor ENOENT, so the call has to set it.
    int listError = -1;
    EXPECT_TRUE(ExpandPattern("/no/such/folder/*.bmp", &listError).isEmpty());
    EXPECT_EQ(listError, ENOENT);
    EXPECT_TRUE(ExpandPattern("/*.no-such-ending", &listError).isEmpty());
    // The root folder was listed and simply had no match, so the earlier ENOENT must be replaced
    // by 0.
    EXPECT_EQ(listError, 0);
    // Only the last part of the path counts; a star in a folder name is taken literally.
    EXPECT_FALSE(HasWildcard("/tmp/a*b/plain.bmp"));
    EXPECT_TRUE(HasWildcard("fade[12].bmp"));
}

TEST(PatternExpand, PatternWithoutFolderSearchesTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.path() + "/x1.bmp");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QStringList found = ExpandPattern("x*.bmp");
    // The current folder belongs to the whole process, so it is restored before the check and
    // before the temporary folder is removed.
    QDir::setCurrent(before);
    EXPECT_EQ(found, QStringList{"x1.bmp"});
}

// Only regular files match, a link to one included: a FIFO (which would never end), a device link
// and a broken link are left out. A name that is not UTF-8 matches as its own bytes.
TEST(PatternExpand, OnlyRegularFilesMatchAndNamesKeepTheirBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path();
    Touch(f + "/a.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(f + "/fifo.bmp").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(f + "/a.bmp", f + "/link.bmp"));
    ASSERT_TRUE(QFile::link(f + "/missing", f + "/broken.bmp"));
    ASSERT_TRUE(QFile::link("/dev/null", f + "/device.bmp"));
    // A lone byte E9 is not valid UTF-8. Qt cannot be relied on to create such a name, so a
    // plainly named copy is renamed with the system call.
    const QByteArray latin1 = QFile::encodeName(f) + "/caf\xe9.bmp";
    ASSERT_TRUE(QFile::copy(f + "/a.bmp", f + "/plain"));
    ASSERT_EQ(::rename(QFile::encodeName(f + "/plain").constData(), latin1.constData()), 0);

    const QStringList found = ExpandPattern(f + "/*.bmp");
    ASSERT_EQ(found.size(), 3) << found.join(" ").toStdString();
    EXPECT_EQ(found[0], f + "/a.bmp");
    // Compared as bytes, because the name has no faithful spelling as ordinary text.
    EXPECT_EQ(transfold::NativeName(found[1]), latin1);
    EXPECT_EQ(found[2], f + "/link.bmp");
    // QTemporaryDir removes its files by names Qt can spell, which this one is not
    EXPECT_EQ(::unlink(latin1.constData()), 0);
}
