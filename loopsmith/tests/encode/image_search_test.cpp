// SPDX-License-Identifier: GPL-3.0-or-later
// The image search on small images: what it keeps is never larger than the encodings it is
// meant to weigh, the clears at each wider code and the beam parse among them.
#include "loopsmith/encode/image_search.h"

#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace loopsmith::test {
namespace {

TEST(ImageSearch, ASmallImageIsNoLargerThanItsWidthClearsAndBeamParse)
{
    struct Picture {
        const char* name;
        int width, height;
        int colors;
        int run; // pixels of one colour in a row (1: noise)
    };
    // noise of many colours, which the table cannot exploit, so that clearing before a wider code
    // pays; runs, where it does not; one pixel
    const std::vector<Picture> pictures = {{"Noise128", 20, 20, 128, 1},
                                           {"Noise100", 25, 18, 100, 1},
                                           {"Runs16", 30, 20, 16, 7},
                                           {"One", 1, 1, 2, 1}};
    LzwEncoder encoder;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ColorTable global;
        for (int i = 0; i < picture.colors; ++i) {
            ASSERT_TRUE(global.add(0xff000000u | static_cast<Argb>(i * 0x010305 + 7)));
        }
        std::mt19937 random(5);
        FramePlan plan;
        plan.box = {0, 0, picture.width, picture.height};
        const auto count = static_cast<std::size_t>(picture.width * picture.height);
        std::vector<std::uint8_t> indices(count);
        for (std::size_t i = 0; i < count; ++i) {
            indices[i] = i % static_cast<std::size_t>(picture.run) == 0 || i == 0
                             ? static_cast<std::uint8_t>(random() % static_cast<unsigned>(picture.colors))
                             : indices[i - 1];
            plan.colors.push_back(global.colorAt(indices[i]));
        }
        plan.free.assign(count, 0);
        const int codeSize = CodeSizeFor(global.size());
        for (const SearchDepth depth : {SearchDepth::Default, SearchDepth::Widest}) {
            SCOPED_TRACE(depth == SearchDepth::Default ? "default" : "widest");
            const std::optional<EncodedImage> found = EncodeImage(plan, global, depth, encoder);
            ASSERT_TRUE(found.has_value());
            std::vector<LzwParse> parses = {LzwParse::Greedy, LzwParse::Flexible};
            if (depth == SearchDepth::Widest) {
                parses.push_back(LzwParse::WideBeam);
            }
            for (const LzwParse parse : parses) {
                for (const ResetPolicy& policy : WidthClears(codeSize)) {
                    SCOPED_TRACE("parse " + std::to_string(static_cast<int>(parse)) + " clear at " +
                                 std::to_string(policy.clearAt));
                    EncodedImage candidate;
                    candidate.codeSize = codeSize;
                    candidate.data = encoder.encode({indices, indices}, codeSize, policy, parse);
                    EXPECT_LE(found->cost(), candidate.cost());
                }
            }
        }
    }
}

} // namespace
} // namespace loopsmith::test
