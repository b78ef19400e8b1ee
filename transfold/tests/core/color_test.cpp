// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/color.h"

#include <gtest/gtest.h>

using namespace transfold;

// Checks colour blending, splitting and text forms against literal values, in which red is the
// lowest byte, green the next and blue the third. Blending treats red apart: its mean is rounded,
// while green and blue are halved before they are added. The text forms put red first, so their
// digits run opposite to the bytes of the value. The tests share no state.
TEST(BlendColor, RedIsRoundedMeanGreenAndBlueAreFlooredHalves)
{
    struct Case {
        Color fore, back, expected;
        const char* what;
    };
    // Red ties go to the even number: 1.5 gives 2, but 0.5 gives 0, which rounding half up would
    // make 1. Blues 1 and 3 give 0 + 1 = 1, where halving their sum would give 2.
    const Case cases[] = {
        {0x00FFFFFF, 0x00000000, 0x007F7F80, "white on black"},
        {0x0000FFFF, 0x00FF0000, 0x007F7F80, "yellow on blue"},
        {0x00000001, 0x00000002, 0x00000002, "reds 1 and 2: 1.5 to 2"},
        {0x00000001, 0x00000000, 0x00000000, "reds 1 and 0: 0.5 to 0"},
        {0x00000100, 0x00000100, 0x00000000, "greens 1 and 1 floor to 0 each"},
        {0x00010000, 0x00030000, 0x00010000, "blues 1 and 3: 0 + 1"},
        {0x00000003, 0x00000000, 0x00000002, "reds 3 and 0: 1.5 to 2"},
        {0xFF000005, 0xAB000002, 0x00000004, "high byte ignored: 3.5 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BlendColor(c.fore, c.back), c.expected);
    }
}

TEST(SplitColor, GivesRedGreenBlueOfTheLow24Bits)
{
    struct Case {
        Color c;
        int r, g, b;
    };
    const Case cases[] = {{0x00000000, 0, 0, 0},
                          {0x00FFFFFF, 255, 255, 255},
                          {0x000080FF, 255, 128, 0},
                          {0x00FF0000, 0, 0, 255},
                          {0x12345678, 0x78, 0x56, 0x34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        // -1 is no component value, so an output left unwritten fails the comparison.
        std::int16_t r = -1, g = -1, b = -1;
        SplitColor(c.c, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST(ColorReadout, PadsEachComponentToThreeDigits)
{
    EXPECT_EQ(ColorReadout(0x000080FF), QStringLiteral("255,128,000"));
    EXPECT_EQ(ColorReadout(0x00070809), QStringLiteral("009,008,007"));
}

TEST(HexColor, ReadsRedFirstAndRefusesAnyOtherText)
{
    const std::pair<const char*, Color> good[] = {
        {"#FF0000", 0x000000FF}, {"#00ff00", 0x0000FF00}, {"#0000FF", 0x00FF0000},
        {"#123456", 0x00563412}, {"#aBcDeF", 0x00EFCDAB}, {"#000000", kBlack},
    };
    for (const auto& [text, color] : good) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseHexColor(QString::fromUtf8(text)), color);
        // The round trip compares values, as the text may change case: "#aBcDeF" is written back
        // as "#ABCDEF".
        EXPECT_EQ(ParseHexColor(HexColorText(color)), color) << "written back as it is read";
    }
    EXPECT_EQ(HexColorText(0x00563412), QStringLiteral("#123456"));
    EXPECT_EQ(HexColorText(0xFFEFCDAB), QStringLiteral("#ABCDEF")) << "the low 24 bits";
    // Several of these have the right seven characters, such as "#-F0000" and the full-width one,
    // so a length check alone would not refuse them.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", " #FF0000", "#FF0000 ",
                            "#FF 000", "#-F0000", "0x00FF00", "#ＦＦ0000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseHexColor(QString::fromUtf8(bad)));
    }
}
