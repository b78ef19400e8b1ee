// SPDX-License-Identifier: GPL-3.0-or-later
// The transparency options and their enabling rules.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

using Options = WindowTest;

// Follows the enabled state of three linked controls from the start values through clicks and
// changes by code. Check1 switches the two radio buttons on and off, and the choice between those
// buttons switches the index box Text3. The two rules are independent, so Text3 can be enabled
// while both buttons are disabled.
TEST_F(Options, StartWithTransparencyOnOwnIndexAndTheIndexBoxDisabled)
{
    const Shown form = window();
    EXPECT_TRUE(form.Check1->isChecked());
    EXPECT_TRUE(form.Option2->isChecked());
    EXPECT_FALSE(form.Option1->isChecked());
    EXPECT_TRUE(form.Option1->isEnabled());
    EXPECT_TRUE(form.Option2->isEnabled());
    EXPECT_FALSE(form.Text3->isEnabled());
    EXPECT_EQ(form.Text3->text(), QStringLiteral("0"));
    EXPECT_FALSE(form.Check2->isChecked());
}

TEST_F(Options, Check1EnablesTheOptionsAndLeavesTheIndexBoxAlone)
{
    const Shown form = window();
    QTest::mouseClick(form.Option1, Qt::LeftButton);
    EXPECT_TRUE(form.Text3->isEnabled());
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    EXPECT_FALSE(form.Check1->isChecked());
    EXPECT_FALSE(form.Option1->isEnabled());
    EXPECT_FALSE(form.Option2->isEnabled());
    // Option1 is still the chosen button, and Check1 does not touch the box that depends on it.
    EXPECT_TRUE(form.Text3->isEnabled());
    QTest::mouseClick(form.Check1, Qt::LeftButton);
    EXPECT_TRUE(form.Option1->isEnabled());
    EXPECT_TRUE(form.Option2->isEnabled());
}

TEST_F(Options, TheIndexBoxIsEnabledExactlyWhenSpecifiedColorIsChosen)
{
    const Shown form = window();
    QTest::mouseClick(form.Option1, Qt::LeftButton);
    EXPECT_TRUE(form.Text3->isEnabled());
    QTest::mouseClick(form.Option2, Qt::LeftButton);
    EXPECT_FALSE(form.Text3->isEnabled());
    // a change made by the program runs the same handling, with the options disabled too
    form.Check1->setChecked(false);
    // Setting the state by code works on a disabled button, where a mouse click would be ignored.
    form.Option1->setChecked(true);
    EXPECT_TRUE(form.Text3->isEnabled());
    form.Option2->setChecked(true);
    EXPECT_FALSE(form.Text3->isEnabled());
}

} // namespace
} // namespace loopsmith::test
