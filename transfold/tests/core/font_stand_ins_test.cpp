// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/font_stand_ins.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace transfold;

TEST(FontStandIns, EveryWindowFaceResolvesToAnInstalledFamily)
{
    // The last name is made up, so the fallback for a face nobody has heard of is covered too.
    for (const QString& face : {QStringLiteral("Impact"), QStringLiteral("ＭＳ Ｐゴシック"),
                                QStringLiteral("ＭＳ ゴシック"), QStringLiteral("No Such Face 123")}) {
        SCOPED_TRACE(face.toStdString());
        const QString family = ResolveFamily(face);
        // Qt quietly substitutes a font when a family is missing, so asking for the face and
        // looking at the result would prove nothing. The name itself is looked up in the
        // database's list.
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    }
}

TEST(FontStandIns, MissingImpactIsReplacedByATextFaceNotBySubstitution)
{
    const QString family = ResolveFamily(QStringLiteral("Impact"));
    // Which half of this test runs depends on the machine: with Impact installed the name must
    // pass through unchanged.
    if (IsFamilyInstalled(QStringLiteral("Impact"))) {
        EXPECT_EQ(family, QStringLiteral("Impact"));
        return;
    }
    EXPECT_NE(family, QStringLiteral("Impact"));
    EXPECT_FALSE(QFontDatabase::writingSystems(family).isEmpty());
    // Having some writing system is not enough, as a symbol font could meet that; the replacement
    // must cover Latin.
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin));
}

TEST(FontStandIns, JapaneseWindowFacesCanShowJapanese)
{
    for (const QString& face : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック")}) {
        SCOPED_TRACE(face.toStdString());
        // Being installed is not enough here either, since a Latin-only fallback could not show
        // Japanese text.
        EXPECT_TRUE(QFontDatabase::writingSystems(ResolveFamily(face)).contains(QFontDatabase::Japanese));
    }
}

TEST(FontStandIns, InstalledMeansListedIgnoringCaseAndFoundry)
{
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(IsFamilyInstalled(QStringLiteral("No Such Face 123")));
    // A null name must give false rather than match some default family.
    EXPECT_FALSE(IsFamilyInstalled(QString()));
}
