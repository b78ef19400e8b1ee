// SPDX-License-Identifier: GPL-3.0-or-later
// What storing an animation again may take: a make whose frames would need more memory than the
// process may have is refused with the sizes, before the search starts, and keeps an earlier file.
#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "loopsmith/encode/encoded_make.h"
#include "loopsmith/encode/encoding_memory.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith {
namespace {

using test::AsDeclared;
using test::Bytes;
using test::GifBuilder;
using test::ImageOptions;
using test::ReadBytes;
using test::Rgb;
using test::TempFolder;

const std::vector<Rgb> kTwo = {{0, 0, 0}, {255, 255, 255}};

// A `width` x `height` screen with a 2 x 2 image at `left`: frames that differ only in a few
// pixels, each held whole once composited.
Bytes SmallImageOnLargeScreen(std::uint16_t width, std::uint16_t height, std::uint16_t left)
{
    ImageOptions image;
    image.left = left;
    image.pixels = {1, 1, 1, 1};
    return GifBuilder().screen(width, height, kTwo).image(image).trailer().bytes();
}

// Runs `make` in a child process whose data size is limited to `limit` bytes; returns its exit
// status (0 when it says it was refused as `make` expects).
int InChildWithDataLimit(std::size_t limit, const std::function<bool()>& make)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit data = {limit, limit};
        ::setrlimit(RLIMIT_DATA, &data);
        ::_exit(make() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(EncodingLimits, FramesNeedingMoreMemoryThanAllowedAreRefusedWithTheirSizes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' own mappings count against the data limit";
#endif
    TempFolder folder;
    std::vector<FrameEntry> frames;
    for (std::uint16_t k = 0; k < 8; ++k) {
        frames.push_back(
            {folder.write("f" + std::to_string(k) + ".gif", SmallImageOnLargeScreen(2048, 1024, k * 4))
                 .string(),
             "5"});
    }
    struct Case {
        const char* name;
        OutputKind kind;
        Effort effort;
        const char* allowed; // a WebP's frames take half, libwebp's encodings the other half
    };
    const Case cases[] = {{"optimised", OutputKind::OptimizedGif, Effort::Default, "128 MiB"},
                          {"smallest", OutputKind::OptimizedGif, Effort::Smallest, "128 MiB"},
                          {"webp", OutputKind::WebP, Effort::Default, "64 MiB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto output = folder.write("out", {'o', 'l', 'd'});
        // 256 MiB of data gives an encoding 128: the 8 composites hold 64 MiB, the search four
        // times more
        const int status = InChildWithDataLimit(std::size_t{256} << 20, [&] {
            const EncodedStatus made = MakeEncoded(frames, AsDeclared(), {c.kind, c.effort}, output);
            return !made.ok() &&
                   made.message.find("8 different frames of 2048 x 1024 would take about") !=
                       std::string::npos &&
                   made.message.find(std::string("more than the ") + c.allowed +
                                     " an encoding may take here") != std::string::npos;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes(output), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(folder.names().size(), frames.size() + 1) << "no temporary left";
    }
    // the same frames as a plain join need no more than their files
    const auto output = folder.path() / "plain.gif";
    EXPECT_EQ(InChildWithDataLimit(std::size_t{256} << 20,
                                   [&] { return MakeEncoded(frames, AsDeclared(), {}, output).ok(); }),
              0);
}

TEST(EncodingLimits, AFramePlacedFarBeyondTheScreenNamesTheScreenItNeeds)
{
    TempFolder folder;
    ImageOptions far;
    far.left = 60000;
    far.top = 60000;
    const std::vector<FrameEntry> frames = {
        {folder.write("far.gif", GifBuilder().screen(4, 4, kTwo).image(far).trailer().bytes()).string(), "5"},
        {folder.write("near.gif", SmallImageOnLargeScreen(4, 4, 0)).string(), "5"}};
    for (const OutputKind kind : {OutputKind::OptimizedGif, OutputKind::WebP}) {
        Bytes out;
        const EncodedStatus made = EncodeAnimation(frames, AsDeclared(), {kind}, out);
        EXPECT_FALSE(made.ok());
        EXPECT_NE(made.message.find("60002 x 60002"), std::string::npos) << made.message;
        EXPECT_TRUE(out.empty());
    }
}

TEST(EncodingLimits, EncodingsAtOnceFitTheMemoryAndNeverFallToNone)
{
    const std::size_t memory = MemoryForEncoding() / 2; // the encodings' half
    struct Case {
        std::size_t wanted;
        std::size_t bytesEach;
        std::size_t expected;
    };
    const Case cases[] = {
        {8, 0, 8},          // nothing to hold
        {8, memory / 2, 2}, // two fit
        {1, memory / 2, 1}, // no more than wanted
        {8, memory + 1, 1}, // one is always run, however large
        {8, SIZE_MAX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " of " + std::to_string(c.bytesEach));
        EXPECT_EQ(EncodingsAtOnce(c.wanted, c.bytesEach), c.expected);
    }
}

} // namespace
} // namespace loopsmith
