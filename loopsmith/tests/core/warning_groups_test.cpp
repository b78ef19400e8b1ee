// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/warning_groups.h"

#include <gtest/gtest.h>

#include "loopsmith/core/make.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// The kinds are told from the warnings Make itself gives, so a change of their words shows here.
TEST(WarningGroups, MakesOwnWarningsFallIntoTheirKindsInOrder)
{
    // The three inputs each set off a different kind: `a` through its delays, `cut` through its
    // missing end, `twice` through its second image.
    TempFolder folder;
    const std::vector<Rgb> table = {{0, 0, 0}, {255, 255, 255}};
    const Bytes plain = PlainGif(table, std::nullopt);
    const std::string a = folder.write("a.gif", plain).native();
    // Dropping three bytes takes the trailer and the two bytes before it, so the file ends inside
    // its image.
    const std::string cut = folder.write("cut.gif", Bytes(plain.begin(), plain.end() - 3)).native();
    // The offset is the 13 bytes of signature and screen descriptor plus 6 for a table of two
    // colours at three bytes each.
    const Bytes image(plain.begin() + 13 + 6, plain.end() - 1); // the image, without the trailer
    const std::string twice =
        folder
            .write("twice.gif", Concat({Bytes(plain.begin(), plain.begin() + 13 + 6), image, image, {0x3B}}))
            .native();
    MakeOptions options = Options(true);
    options.warnShortDelays = true;
    Bytes out;
    // Delays 0, 1 and 1 give the three short-delay warnings expected below, while 5 gives none.
    const Status made = BuildAnimation({{a, "0"}, {twice, "5"}, {cut, "1"}, {a, "1"}}, options, out);
    ASSERT_TRUE(made.ok()) << made.message;

    const std::vector<WarningGroup> groups = GroupWarnings(made.warnings);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].kind, WarningKind::ShortDelay);
    EXPECT_EQ(groups[0].warnings.size(), 3u);
    // `twice` stands before `cut` in the input, yet its group comes last, so group order is not
    // input order.
    EXPECT_EQ(groups[1].kind, WarningKind::CutShort);
    ASSERT_EQ(groups[1].warnings.size(), 1u);
    EXPECT_NE(groups[1].warnings[0].find("cut.gif"), std::string::npos);
    EXPECT_EQ(groups[2].kind, WarningKind::SeveralImages);
    ASSERT_EQ(groups[2].warnings.size(), 1u);
    EXPECT_NE(groups[2].warnings[0].find("twice.gif"), std::string::npos);
    EXPECT_EQ(KindOfWarning("something new"), WarningKind::Other);
    EXPECT_TRUE(GroupWarnings({}).empty());
}

} // namespace
} // namespace loopsmith::test
