// SPDX-License-Identifier: GPL-3.0-or-later
// The LZW encoder's codes read back by giflib, across table fills, clears and a kept full table.
#include "loopsmith/encode/lzw_encoder.h"

#include <random>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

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
    struct Input {
        const Bytes* bytes;
        std::size_t at = 0;
    } input{&gif};
    const auto read = [](GifFileType* file, GifByteType* into, int length) {
        auto* in = static_cast<Input*>(file->UserData);
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(length), in->bytes->size() - in->at);
        std::copy_n(in->bytes->data() + in->at, count, into);
        in->at += count;
        return static_cast<int>(count);
    };
    int error = 0;
    GifFileType* file = DGifOpen(&input, read, &error);
    if (file == nullptr) {
        ADD_FAILURE() << GifErrorString(error);
        return {};
    }
    Bytes indices;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount == 1) {
        const SavedImage& saved = file->SavedImages[0];
        indices.assign(saved.RasterBits, saved.RasterBits + std::size_t{width} * height);
    } else {
        ADD_FAILURE() << GifErrorString(file->Error);
    }
    DGifCloseFile(file, &error);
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
             {LzwParse::Greedy, LzwParse::Flexible, LzwParse::Deep, LzwParse::Deeper}) {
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

TEST(LzwEncoder, AnEmptyImageIsAClearAndAnEndCode)
{
    LzwEncoder encoder;
    // codes of 3 bits: clear (4), end (5)
    EXPECT_EQ(encoder.encode({}, 2, {}), (std::vector<std::uint8_t>{0x2C}));
}

} // namespace
} // namespace loopsmith::test
