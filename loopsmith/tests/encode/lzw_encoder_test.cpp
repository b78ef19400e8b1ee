// SPDX-License-Identifier: GPL-3.0-or-later
// The LZW encoder's codes read back by giflib, across table fills, clears and a kept full table,
// and the same codes as a plain encoder that walks the table afresh for every question.
#include "loopsmith/encode/lzw_encoder.h"

#include <random>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "loopsmith/encode/gif_memory.h"
#include "loopsmith/tests/core/gif_builder.h"
#include "loopsmith/tests/encode/lzw_reference.h"

namespace loopsmith::test {
namespace {

// The colour indices giflib reads from a one-image GIF of `data` (codes, not yet in sub-blocks).
Bytes GiflibIndices(const std::vector<std::uint8_t>& data, int codeSize, std::uint16_t width,
                    std::uint16_t height)
{
    ImageOptions image;
    image.width = width;
    image.height = height;
    image.minCodeSize = static_cast<std::uint8_t>(codeSize);
    image.afterCodeSize = loopsmith::SubBlocks(data);
    const Bytes gif =
        GifBuilder().screen(width, height, std::vector<Rgb>(256)).image(image).trailer().bytes();
    MemoryInput input{gif};
    int error = 0;
    const GifHandle file = OpenGifInMemory(input, error);
    if (!file) {
        ADD_FAILURE() << GifErrorString(error);
        return {};
    }
    Bytes indices;
    if (DGifSlurp(file.get()) == GIF_OK && file->ImageCount == 1) {
        const SavedImage& saved = file->SavedImages[0];
        indices.assign(saved.RasterBits, saved.RasterBits + std::size_t{width} * height);
    } else {
        ADD_FAILURE() << GifErrorString(file->Error);
    }
    return indices;
}

TEST(LzwEncoder, GiflibReadsEveryPolicyAndParseAcrossFullTables)
{
    struct Picture {
        const char* name;
        int codeSize;
        int values;   // distinct indices; noise fills the table many times over
        bool choices; // every third pixel may also be index 0
    };
    const std::vector<Picture> pictures = {{"Noise256", 8, 256, false},
                                           {"Noise4", 2, 4, false},
                                           {"Runs", 3, 2, false},
                                           {"Choices", 5, 32, true}};
    const std::vector<ResetPolicy> policies = {
        {}, {0, 0, 4096}, {0, 1.05, 1024}, {512, 0, 4096}, {3072, 0, 4096}};
    constexpr std::uint16_t kWidth = 200, kHeight = 160;
    LzwEncoder encoder;
    for (const Picture& picture : pictures) {
        std::mt19937 random(11);
        Bytes first(std::size_t{kWidth} * kHeight);
        for (std::size_t i = 0; i < first.size(); ++i) {
            // runs of a value for the "Runs" picture, noise otherwise
            first[i] =
                static_cast<std::uint8_t>(picture.values == 2 ? (i / 37) % 2 : random() % picture.values);
        }
        Bytes second = first;
        if (picture.choices) {
            for (std::size_t i = 0; i < second.size(); i += 3) {
                second[i] = 0;
            }
        }
        for (const LzwParse parse :
             {LzwParse::Greedy, LzwParse::Flexible, LzwParse::Deep, LzwParse::Deeper, LzwParse::Played}) {
            for (std::size_t p = 0; p < policies.size(); ++p) {
                SCOPED_TRACE(std::string(picture.name) + " parse " + std::to_string(static_cast<int>(parse)) +
                             " policy " + std::to_string(p));
                const auto data = encoder.encode({first, second}, picture.codeSize, policies[p], parse);
                if (picture.values > 2) {
                    EXPECT_TRUE(encoder.filled()); // noise: the table fills, so the policy acts
                }
                const Bytes got = GiflibIndices(data, picture.codeSize, kWidth, kHeight);
                ASSERT_EQ(got.size(), first.size());
                for (std::size_t i = 0; i < got.size(); ++i) {
                    if (got[i] != first[i] && got[i] != second[i]) {
                        ADD_FAILURE() << "pixel " << i << " is " << int(got[i]);
                        break;
                    }
                }
            }
        }
    }
}

// Pictures of many kinds, as the optimiser meets them: noise, runs, rows that repeat, a window
// that moved, with unchanged pixels that may also be the transparent index.
struct Shape {
    const char* name;
    int codeSize;
    int values;      // distinct drawn indices
    int run;         // pixels of one value in a row (1: noise)
    int repeatEvery; // a row repeats the one this many rows up (0: never)
    int choiceEvery; // every n-th pixel may also be the transparent index (0: none)
    bool choiceRuns; // the choices come in runs of pixels, as an unchanged area does
    bool drawnFirst; // the drawn value is the preferred one, not the transparent index
};

LzwPixels Build(const Shape& shape, std::uint16_t width, std::uint16_t height, Bytes& first, Bytes& second)
{
    std::mt19937 random(static_cast<unsigned>(shape.values * 131 + shape.run * 7 + shape.codeSize));
    const std::size_t count = std::size_t{width} * height;
    Bytes drawn(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / width;
        if (shape.repeatEvery > 0 && row >= static_cast<std::size_t>(shape.repeatEvery) &&
            random() % 8 != 0) {
            drawn[i] = drawn[i - std::size_t{width} * shape.repeatEvery];
        } else if (i % shape.run != 0 && i > 0) {
            drawn[i] = drawn[i - 1];
        } else {
            drawn[i] = static_cast<std::uint8_t>(random() % shape.values);
        }
    }
    // the transparent index is the one past the drawn values
    const auto transparent = static_cast<std::uint8_t>(shape.values % (1 << shape.codeSize));
    Bytes other = drawn;
    for (std::size_t i = 0; i < count && shape.choiceEvery > 0; ++i) {
        const bool chosen = shape.choiceRuns ? (i / 23) % shape.choiceEvery == 0 : i % shape.choiceEvery == 0;
        if (chosen) {
            other[i] = transparent;
        }
    }
    first = shape.drawnFirst ? drawn : other;
    second = shape.drawnFirst ? other : drawn;
    return {first, second};
}

TEST(LzwEncoder, WritesTheSameCodesAsThePlainEncoderForEveryParseAndPolicy)
{
    const std::vector<Shape> shapes = {
        {"Noise256", 8, 256, 1, 0, 0, false, false},     {"Noise16Choices", 5, 16, 1, 0, 2, false, false},
        {"Runs2", 2, 3, 40, 0, 0, false, false},         {"RunsChoiceRuns", 4, 9, 12, 0, 2, true, false},
        {"RepeatedRows", 6, 40, 3, 1, 0, false, false},  {"MovedWindow", 8, 200, 5, 2, 3, true, false},
        {"DrawnFirst", 5, 20, 4, 3, 2, true, true},      {"EveryPixelTwo", 3, 6, 2, 0, 1, false, false},
        {"FewColorsRepeat", 2, 2, 1, 4, 3, false, true}, {"Wide", 7, 100, 30, 1, 4, true, false},
    };
    const std::vector<ResetPolicy> policies = {
        {}, {0, 0, 4096}, {0, 1.05, 1024}, {0, 1.3, 4096}, {512, 0, 4096}, {3072, 0, 4096}};
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> sizes = {
        {1, 1}, {7, 3}, {160, 120}, {320, 90}};
    LzwEncoder encoder;
    ReferenceLzw reference;
    for (const Shape& shape : shapes) {
        for (const auto& [width, height] : sizes) {
            Bytes first, second;
            const LzwPixels pixels = Build(shape, width, height, first, second);
            for (const LzwParse parse :
                 {LzwParse::Greedy, LzwParse::Flexible, LzwParse::Deep, LzwParse::Deeper}) {
                for (std::size_t p = 0; p < policies.size(); ++p) {
                    SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(width) + "x" +
                                 std::to_string(height) + " parse " +
                                 std::to_string(static_cast<int>(parse)) + " policy " + std::to_string(p));
                    const auto want = reference.encode(pixels, shape.codeSize, policies[p], parse);
                    const auto got = encoder.encode(pixels, shape.codeSize, policies[p], parse);
                    ASSERT_EQ(got, want);
                    EXPECT_EQ(encoder.filled(), reference.filled());
                }
            }
        }
    }
}

TEST(LzwEncoder, ThePlayedParseTakesBackTheCodesItTriedAndGiflibReadsEveryPixel)
{
    // the played parse adds codes while it looks ahead and takes them off again: any code left
    // behind would make the decoder's table differ from the encoder's
    const std::vector<Shape> shapes = {
        {"Noise16Choices", 5, 16, 1, 0, 2, false, false}, {"RunsChoiceRuns", 4, 9, 12, 0, 2, true, false},
        {"MovedWindow", 8, 200, 5, 2, 3, true, false},    {"DrawnFirst", 5, 20, 4, 3, 2, true, true},
        {"LongRuns", 2, 3, 400, 0, 5, true, false},       {"Noise256", 8, 256, 1, 0, 0, false, false},
    };
    const std::vector<ResetPolicy> policies = {{}, {0, 0, 4096}, {0, 1.05, 1024}, {512, 0, 4096}};
    LzwEncoder encoder;
    for (const Shape& shape : shapes) {
        for (const auto& [width, height] :
             std::vector<std::pair<std::uint16_t, std::uint16_t>>{{9, 2}, {240, 150}}) {
            Bytes first, second;
            const LzwPixels pixels = Build(shape, width, height, first, second);
            for (std::size_t p = 0; p < policies.size(); ++p) {
                SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(width) + " policy " +
                             std::to_string(p));
                const auto data = encoder.encode(pixels, shape.codeSize, policies[p], LzwParse::Played);
                const Bytes got = GiflibIndices(data, shape.codeSize, width, height);
                ASSERT_EQ(got.size(), first.size());
                for (std::size_t i = 0; i < got.size(); ++i) {
                    if (got[i] != first[i] && got[i] != second[i]) {
                        ADD_FAILURE() << "pixel " << i << " is " << int(got[i]);
                        break;
                    }
                }
            }
        }
    }
}

TEST(LzwEncoder, GiflibReadsTheBeamParsesWithClearsWhereTheWidthGrows)
{
    // every code size, pixels of two values, runs, a single pixel, and pictures whose codes reach
    // past each width, so that the clears act and the table fills between them
    const std::vector<Shape> shapes = {
        {"Noise4", 2, 4, 1, 0, 0, false, false},          {"TwoValues", 3, 5, 1, 0, 2, false, false},
        {"RunsChoiceRuns", 4, 9, 12, 0, 2, true, false},  {"DrawnFirst", 5, 20, 4, 3, 2, true, true},
        {"Noise64Choices", 6, 63, 1, 0, 3, false, false}, {"Repeats", 7, 114, 3, 2, 0, false, false},
        {"Noise256", 8, 256, 1, 0, 0, false, false},      {"LongRuns", 2, 3, 400, 0, 5, true, false},
    };
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> sizes = {{1, 1}, {9, 2}, {25, 18}, {64, 64}};
    LzwEncoder encoder;
    for (const Shape& shape : shapes) {
        for (const auto& [width, height] : sizes) {
            Bytes first, second;
            const LzwPixels pixels = Build(shape, width, height, first, second);
            for (const LzwParse parse : {LzwParse::Beam, LzwParse::WideBeam}) {
                for (const ResetPolicy& policy : WidthClears(shape.codeSize)) {
                    SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(width) + " clear at " +
                                 std::to_string(policy.clearAt) + " parse " +
                                 std::to_string(static_cast<int>(parse)));
                    const auto data = encoder.encode(pixels, shape.codeSize, policy, parse);
                    if (width == 64 && shape.run == 1 && shape.choiceEvery == 0 && policy.clearAt > 0 &&
                        policy.clearAt < 1024) {
                        EXPECT_TRUE(encoder.filled()); // noise reaches the first widths: the clear acts
                    }
                    const Bytes got = GiflibIndices(data, shape.codeSize, width, height);
                    ASSERT_EQ(got.size(), first.size());
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        if (got[i] != first[i] && got[i] != second[i]) {
                            ADD_FAILURE() << "pixel " << i << " is " << int(got[i]);
                            break;
                        }
                    }
                }
            }
        }
    }
}

TEST(LzwEncoder, WidthClearsComeJustBeforeEachWiderCodeAndEndWithNoClear)
{
    const std::vector<ResetPolicy> clears = WidthClears(7);
    std::vector<int> at;
    for (const ResetPolicy& policy : clears) {
        at.push_back(policy.clearAt);
    }
    // code size 7: the first code is 130, and codes widen at 256, 512, 1024 and 2048
    EXPECT_EQ(at, (std::vector<int>{255, 511, 1023, 2047, 4096}));
    EXPECT_EQ(WidthClears(8).front().clearAt, 511);
}

TEST(LzwEncoder, AnEmptyImageIsAClearAndAnEndCode)
{
    LzwEncoder encoder;
    // codes of 3 bits: clear (4), end (5)
    EXPECT_EQ(encoder.encode({}, 2, {}), (std::vector<std::uint8_t>{0x2C}));
}

} // namespace
} // namespace loopsmith::test
