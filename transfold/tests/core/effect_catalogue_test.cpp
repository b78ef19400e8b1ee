// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/effect_catalogue.h"

#include <gtest/gtest.h>

using namespace transfold;

// Pins the effect table, the lookup by index or label, the placing of thumbnails and the drawing
// routine behind each number. An effect's position in the list is its index, and the lookup and
// the routines go by that same number. Reordering the rows therefore breaks several tests at once.
TEST(EffectCatalogue, LabelsAndMaxstepsInListOrder)
{
    const std::pair<const char*, int> expected[] = {
        {"Slide", 8},   {"Mozik", 5},         {"Fade1", 6},         {"Fade2", 4},  {"Circle1", 5},
        {"Circle2", 6}, {"Ｓｔｒｉｐｅ1", 4}, {"Ｓｔｒｉｐｅ2", 4}, {"Slide2", 8}, {"Wipe", 8},
    };
    for (int i = 0; i < kEffectCount; ++i) {
        SCOPED_TRACE(i);
        const auto e = Effect(i);
        // Stops here when there is no effect, before e is dereferenced.
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->label, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(e->maxstep, expected[i].second);
    }
    EXPECT_FALSE(Effect(-1));
    EXPECT_FALSE(Effect(10));
    EXPECT_EQ(EffectLabels().size(), kEffectCount);
}

TEST(EffectCatalogue, FindsEffectsByIndexOrLabel)
{
    // A number is taken as an index; a label matches whatever its case, outer spaces or full-width
    // letters.
    const std::pair<const char*, int> found[] = {
        {"6", 6},       {"0", 0},       {"Wipe", 9},          {"wipe", 9},
        {"Stripe1", 6}, {"STRIPE2", 7}, {"Ｓｔｒｉｐｅ1", 6}, {" Fade2 ", 3}};
    for (const auto& [name, index] : found) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindEffect(QString::fromUtf8(name)), index);
    }
    // "10" is one past the last index, and "Stripe" shows that the start of a label is not enough.
    for (const char* name : {"10", "-1", "Stripe", "", "Slide3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FindEffect(QString::fromUtf8(name)));
    }
}

TEST(EffectCatalogue, ThumbnailsRunDiagonallyWithTheTenPixelRule)
{
    // strip 737 x 313, slots 360 x 77, maxstep 4: dx = 94.25, dy = 59
    EXPECT_EQ(ThumbnailPlace(4, 4, 737, 313, 360, 77).left, 377);
    EXPECT_EQ(ThumbnailPlace(2, 4, 737, 313, 360, 77).left, 188); // 188.5 to even
    // The spare height, 313 - 77 = 236, makes four steps of 59, so the last thumbnail ends at the
    // strip's lower edge.
    EXPECT_EQ(ThumbnailPlace(4, 4, 737, 313, 360, 77).top, 236);
    // slots 420 x 288, maxstep 8: dy = 3.125, at most 10, so 10 per step
    EXPECT_EQ(ThumbnailPlace(3, 8, 737, 313, 420, 288).top, 30);
    // With 10 per step the last thumbnail ends at 80 + 288 = 368, below the strip's 313.
    EXPECT_EQ(ThumbnailPlace(8, 8, 737, 313, 420, 288).top, 80);
}

// DrawMask draws what the table's row gives; the alias draws its row's routine, and nothing else
// past the table draws anything.
TEST(EffectCatalogue, EveryRowHasARoutineAndOnlyTheAliasLiesBeyond)
{
    for (int ptn = 0; ptn < kEffectCount; ++ptn) {
        SCOPED_TRACE(ptn);
        EXPECT_EQ(EffectRoutine(ptn), kEffects[static_cast<std::size_t>(ptn)].draw);
        EXPECT_NE(EffectRoutine(ptn), nullptr);
    }
    EXPECT_EQ(EffectRoutine(kWipeAlias.ptn), &MaskWipe);
    // Ties the alias to its row, so the two cannot drift apart.
    EXPECT_EQ(EffectRoutine(kWipeAlias.ptn), EffectRoutine(kWipeAlias.effect));
    for (const int ptn : {-1, kEffectCount + 1, 100}) {
        SCOPED_TRACE(ptn);
        EXPECT_EQ(EffectRoutine(ptn), nullptr);
    }
    // 4 comes from Fade2 and both stripes, 8 from both slides and Wipe.
    EXPECT_EQ(SmallestEffectMaxstep(), 4);
    EXPECT_EQ(LargestEffectMaxstep(), 8);
}
