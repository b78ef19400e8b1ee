// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/rounding.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Checks the rounding of doubles to 16-bit integers and bytes, where a tie goes to the even
// neighbour and a result outside the type comes back as an empty optional. The range applies to
// the rounded value, so -32768.4 still fits as -32768.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double value;
        int expected;
    };
    const std::vector<Case> cases = {
        {0.5, 0},    {1.5, 2},    {2.5, 2},  {3.5, 4}, {-0.5, 0},        {-1.5, -2},         {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7},   {32766.5, 32766}, {-32768.4, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto rounded = RoundToInt16(c.value);
        ASSERT_TRUE(rounded.has_value());
        EXPECT_EQ(*rounded, c.expected);
    }
}

TEST(Rounding, ValuesThatDoNotFitFailInsteadOfWrapping)
{
    // A tie can decide whether a value fits: 32767.5 goes to the even 32768 and fails.
    EXPECT_FALSE(RoundToInt16(32767.5).has_value());
    EXPECT_FALSE(RoundToInt16(-32768.6).has_value());
    EXPECT_FALSE(RoundToInt16(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(RoundToInt16(std::nan("")).has_value());
    EXPECT_EQ(RoundToInt16(32767.4), 32767);

    EXPECT_EQ(RoundToByte(255.4), 255);
    EXPECT_EQ(RoundToByte(-0.5), 0);
    // 254.5 ties down to 254, but 255.5 ties up to 256 and fails. At the low end -0.5 becomes 0,
    // while -0.6 becomes -1 and fails.
    EXPECT_EQ(RoundToByte(254.5), 254);
    EXPECT_FALSE(RoundToByte(255.5).has_value());
    EXPECT_FALSE(RoundToByte(-0.6).has_value());
    EXPECT_FALSE(RoundToByte(256).has_value());
}

} // namespace
} // namespace loopsmith
