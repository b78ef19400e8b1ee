// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/leading_number.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Checks how LeadingNumberValue turns the beginning of a text into a double, first with a table of
// texts and values, then with exponents too large or too small for a double.
TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, tabs and line breaks are skipped even between digits, so " 1 2 3" is 123, while
    // "1.2.3" ends at the second point and gives 1.2. An exponent without digits is dropped: "1E+"
    // gives 1.
    const std::vector<Case> cases = {
        {"50", 50},     {"", 0},        {"abc", 0},        {"20abc", 20},  {"-3", -3},      {"+7", 7},
        {"0.9", 0.9},   {".5", 0.5},    {"-.25", -0.25},   {"1.2.3", 1.2}, {" 1 2 3", 123}, {"\t4\r\n5", 45},
        {"- 3", -3},    {"1 . 5", 1.5}, {"1E2", 100},      {"1e2", 100},   {"1D2", 100},    {"2.5E-1", 0.25},
        {"1E+3", 1000}, {"1 E 2", 100}, {"1E", 1},         {"1E+", 1},     {"1Ex", 1},      {"&H1F", 31},
        {"&hff", 255},  {"&H 1 F", 31}, {"&HFFFF", 65535}, {"&O17", 15},   {"&o17", 15},    {"&17", 15},
        {"&O8", 0},     {"&H", 0},      {"&", 0},          {"&X12", 0},    {"--3", 0},      {"-", 0},
        {".", 0},       {"E5", 0},      {"１２", 0}, // full-width digits are not digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumberValue(c.text), c.value);
    }
}

TEST(LeadingNumber, ExponentsBeyondRangeGiveInfinityOrZero)
{
    EXPECT_EQ(LeadingNumberValue("1E400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumberValue("-1E400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumberValue("1E-400"), 0.0);
    // 1 with 400 zeros and E-10 is 10^390, still far above the largest double, about 1.8 times
    // 10^308.
    const std::string huge = "1" + std::string(400, '0') + "E-10";
    EXPECT_EQ(LeadingNumberValue(huge), std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace loopsmith
