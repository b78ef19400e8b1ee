// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/options.h"

#include <gtest/gtest.h>

using namespace bmp2png;

namespace {} // namespace

TEST(Bmp2PngOptions, FlagsAloneOrGroupedAndPatternsInOrder)
{
    struct Case {
        QStringList args;
        bool palette8, summary, info, gif;
        QStringList patterns;
    };
    const Case cases[] = {
        {{"-8", "-e", "-i", "/f/AniBase/fade*.bmp"}, true, true, true, false, {"/f/AniBase/fade*.bmp"}},
        {{"-8ei", "a.bmp", "b.bmp"}, true, true, true, false, {"a.bmp", "b.bmp"}},
        {{"a.bmp", "-i"}, false, false, true, false, {"a.bmp"}},
        {{"-e", "--", "-8", "-"}, false, true, false, false, {"-8", "-"}},
        {{"-g", "a.bmp"}, false, false, false, true, {"a.bmp"}},
        {{"--gif", "-ei", "a.bmp"}, false, true, true, true, {"a.bmp"}},
        {{"-gi", "--", "--gif"}, false, false, true, true, {"--gif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result<Options> r = ParseOptions(c.args);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r.value().palette8, c.palette8);
        EXPECT_EQ(r.value().summary, c.summary);
        EXPECT_EQ(r.value().info, c.info);
        EXPECT_EQ(r.value().gif, c.gif);
        EXPECT_EQ(r.value().patterns, c.patterns);
    }
}

TEST(Bmp2PngOptions, UnknownFlagOrNoPatternIsAnError)
{
    for (const QStringList& args : {QStringList{"-x", "a.bmp"}, QStringList{"-8q", "a.bmp"},
                                    QStringList{"--all", "a.bmp"}, QStringList{"-8", "-e"}, QStringList{}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_FALSE(ParseOptions(args).ok());
    }
}

TEST(Bmp2PngOptions, HelpNeedsNoPatternAndExplainsEveryFlag)
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}}) {
        const Result<Options> r = ParseOptions(args);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.value().help);
    }
    const QString usage = UsageText();
    for (const char* flag : {"-8", "-g", "--gif", "-e", "-i", "--help"}) {
        EXPECT_TRUE(usage.contains(QLatin1String(flag))) << flag;
    }
}
