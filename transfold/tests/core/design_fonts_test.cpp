/*
 * Checks that font names asked for by a design end up as families the machine really has.
 * ResolveFamily must return an installed name for known and unknown faces alike, keep Impact when
 * it is present, and otherwise choose a face with Latin letters; the two Japanese faces must lead
 * to one that covers Japanese. Results are compared with QFontDatabase, so the outcome depends on
 * the fonts installed where the tests run.
 */
#include <gtest/gtest.h>
#include <QFontDatabase>
#include "transfold/core/design_fonts.h"

using namespace transfold;

TEST(DesignFonts, EveryDesignFaceResolvesToAnInstalledFamily)
{
    for (const QString& design : {QStringLiteral("Impact"), QStringLiteral("ＭＳ Ｐゴシック"),
                                  QStringLiteral("ＭＳ ゴシック"), QStringLiteral("No Such Face 123")}) {
        SCOPED_TRACE(design.toStdString());
        const QString family = ResolveFamily(design);
        // The list lookup is case-sensitive, so the name must be spelled as the database lists it.
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
    }
}

TEST(DesignFonts, MissingImpactIsReplacedByATextFaceNotBySubstitution)
{
    const QString family = ResolveFamily(QStringLiteral("Impact"));
    // An installed Impact must be returned untouched, and the replacement checks below then don't
    // apply.
    if (IsFamilyInstalled(QStringLiteral("Impact"))) {
        EXPECT_EQ(family, QStringLiteral("Impact"));
        return;
    }
    EXPECT_NE(family, QStringLiteral("Impact"));
    EXPECT_FALSE(QFontDatabase::writingSystems(family).isEmpty());
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin));
}

TEST(DesignFonts, JapaneseDesignFacesCanShowJapanese)
{
    for (const QString& design : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック")}) {
        SCOPED_TRACE(design.toStdString());
        EXPECT_TRUE(QFontDatabase::writingSystems(ResolveFamily(design)).contains(QFontDatabase::Japanese));
    }
}

TEST(DesignFonts, InstalledMeansListedIgnoringCaseAndFoundry)
{
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(IsFamilyInstalled(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(IsFamilyInstalled(QStringLiteral("No Such Face 123")));
    // A null name counts as not installed.
    EXPECT_FALSE(IsFamilyInstalled(QString()));
}
