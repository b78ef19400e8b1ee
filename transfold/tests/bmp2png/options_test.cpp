// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/options.h"

#include <gtest/gtest.h>

using namespace bmp2png;

// Every command line as one row: the flags it sets (by letter: 8 palette, e summary, i info, g GIF,
// h help) and its patterns in order, or a refusal naming what is wrong.
TEST(Bmp2PngOptions, FlagsAloneOrGroupedPatternsInOrderAndUnknownFlagsRefused)
{
    struct Case {
        QStringList args;
        const char* flags; // nullptr: refused as a bad command line
        QStringList patterns;
    };
    const Case cases[] = {
        {{"-8", "-e", "-i", "/f/AniBase/fade*.bmp"}, "8ei", {"/f/AniBase/fade*.bmp"}},
        {{"-8ei", "a.bmp", "b.bmp"}, "8ei", {"a.bmp", "b.bmp"}},
        {{"a.bmp", "-i"}, "i", {"a.bmp"}},
        {{"-e", "--", "-8", "-"}, "e", {"-8", "-"}},
        {{"-g", "a.bmp"}, "g", {"a.bmp"}},
        {{"--gif", "-ei", "a.bmp"}, "eig", {"a.bmp"}},
        {{"-gi", "--", "--gif"}, "ig", {"--gif"}},
        {{""}, "", {""}},
        {{"--help"}, "h", {}},
        {{"-h"}, "h", {}},
        {{"-x", "a.bmp"}, nullptr, {}},
        {{"-8q", "a.bmp"}, nullptr, {}},
        {{"--all", "a.bmp"}, nullptr, {}},
        {{"-8", "-e"}, nullptr, {}},
        {{}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result<Options> r = ParseOptions(c.args);
        if (c.flags == nullptr) {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.code(), StatusCode::BadCommandLine);
            EXPECT_FALSE(r.message().isEmpty());
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        const QString flags = QString::fromUtf8(c.flags);
        EXPECT_EQ(r.value().palette8, flags.contains('8'));
        EXPECT_EQ(r.value().summary, flags.contains('e'));
        EXPECT_EQ(r.value().info, flags.contains('i'));
        EXPECT_EQ(r.value().gif, flags.contains('g'));
        EXPECT_EQ(r.value().help, flags.contains('h'));
        EXPECT_EQ(r.value().patterns, c.patterns);
    }
}

TEST(Bmp2PngOptions, HelpExplainsEveryFlag)
{
    const QString usage = UsageText();
    for (const char* flag : {"-8", "-g", "--gif", "-e", "-i", "--help"}) {
        EXPECT_TRUE(usage.contains(QLatin1String(flag))) << flag;
    }
}
