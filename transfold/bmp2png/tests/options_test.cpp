/*
 * Checks the option parser and the help text by calling them directly on argument lists; no
 * pattern is expanded and no file is opened. Accepted lines are compared field by field, refused
 * ones only need some error text, and help is tried in both spellings.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace bmp2png {
namespace {

TEST(Bmp2PngOptions, FlagsAloneOrGroupedAndPatternsInOrder)
{
    struct Case {
        QStringList args;
        bool palette8, summary, info;
        QStringList patterns;
    };
    // The third row puts a flag after a pattern. In the last, "-8" follows "--", so it is a
    // pattern and palette8 stays false.
    const Case cases[] = {
        {{"-8", "-e", "-i", "/f/AniBase/fade*.bmp"}, true, true, true, {"/f/AniBase/fade*.bmp"}},
        {{"-8ei", "a.bmp", "b.bmp"}, true, true, true, {"a.bmp", "b.bmp"}},
        {{"a.bmp", "-i"}, false, false, true, {"a.bmp"}},
        {{"-e", "--", "-8", "-"}, false, true, false, {"-8", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ParseResult r = ParseOptions(c.args);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.options.palette8, c.palette8);
        EXPECT_EQ(r.options.summary, c.summary);
        EXPECT_EQ(r.options.info, c.info);
        EXPECT_EQ(r.options.patterns, c.patterns);
    }
}

TEST(Bmp2PngOptions, UnknownFlagOrNoPatternIsAnError)
{
    // "-8q" hides the bad letter behind a good one; the last two lists have no unknown flag and
    // fail for want of a pattern.
    for (const QStringList& args : {QStringList{"-x", "a.bmp"}, QStringList{"-8q", "a.bmp"},
                                    QStringList{"--all", "a.bmp"}, QStringList{"-8", "-e"}, QStringList{}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_FALSE(ParseOptions(args).error.isEmpty());
    }
}

TEST(Bmp2PngOptions, HelpNeedsNoPatternAndExplainsEveryFlag)
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}}) {
        const ParseResult r = ParseOptions(args);
        EXPECT_TRUE(r.error.isEmpty());
        EXPECT_TRUE(r.options.help);
    }
    const QString usage = UsageText();
    for (const char* flag : {"-8", "-e", "-i", "--help"})
        EXPECT_TRUE(usage.contains(QLatin1String(flag))) << flag;
}

} // namespace
} // namespace bmp2png
