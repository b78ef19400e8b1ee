// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/pattern_expand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bmp2png;

namespace {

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
    ASSERT_TRUE(QDir(f).mkdir("fadedir.bmp"));

    struct Case {
        QString pattern;
        QStringList names;
    };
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
    QDir::setCurrent(before);
    EXPECT_EQ(found, QStringList{"x1.bmp"});
}
