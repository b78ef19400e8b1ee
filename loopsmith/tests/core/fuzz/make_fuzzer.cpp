// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the whole of Make. Two or three fuzzed files are joined in memory
// (BuildAnimation) in a mode the input picks, and a join that succeeds is read back by the
// engine's own reader, which must find a whole file ending in its trailer, at least one image
// per frame, every image inside the logical screen (unless the screen is as large as a screen
// may be) and exactly one looping block. Image data is never decoded: damaged data an input
// already had passes through as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "loopsmith/core/gif_layout.h"
#include "loopsmith/core/make.h"

namespace {
namespace fs = std::filesystem;

constexpr std::size_t kLargestFile = 1 << 16;
constexpr std::uint32_t kLargestScreen = 0xFFFF;

// A folder of this process's own for the input files, in memory where the system has one.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path made = base / ("loopsmith-make-fuzzer-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return folder;
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// What every animation Make writes must be, as the engine's reader sees it.
void CheckAnimation(const std::vector<std::uint8_t>& out, std::size_t frames)
{
    const loopsmith::Result<loopsmith::GifLayout> read = loopsmith::ReadGifLayout(out);
    Require(read.ok());
    const loopsmith::GifLayout& layout = read.value;
    Require(!layout.endsEarly && layout.bodyEnd + 1 == out.size() && out.back() == loopsmith::kTrailer);
    Require(layout.images.size() >= frames);
    const std::uint32_t width = Word(out, 6);
    const std::uint32_t height = Word(out, 8);
    for (const std::size_t image : layout.images) {
        const std::size_t at = layout.bodyBegin + image;
        Require(width == kLargestScreen || Word(out, at + 1) + Word(out, at + 5) <= width);
        Require(height == kLargestScreen || Word(out, at + 3) + Word(out, at + 7) <= height);
    }
    Require(layout.headLoopingBlocks.size() + layout.bodyLoopingBlocks.size() == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegralInRange(2, 3);
    const auto mode = input.ConsumeIntegral<std::uint8_t>();
    using loopsmith::TransparencyRule;
    constexpr TransparencyRule kRules[] = {TransparencyRule::None, TransparencyRule::AsDeclared,
                                           TransparencyRule::EachIndex, TransparencyRule::ChosenIndex};
    std::optional<std::string> indexText;
    if ((mode & 0x04) != 0) {
        indexText = std::to_string(input.ConsumeIntegral<std::uint8_t>());
    }
    loopsmith::MakeOptions options;
    options.transparency = loopsmith::ChooseTransparency(kRules[mode & 0x03], indexText, "the index");
    std::vector<loopsmith::FrameEntry> frames;
    for (int i = 0; i < count; ++i) {
        const std::string bytes = i + 1 < count ? input.ConsumeRandomLengthString(kLargestFile)
                                                : input.ConsumeRemainingBytesAsString();
        const fs::path file = Folder() / ("frame" + std::to_string(i) + ".gif");
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        frames.push_back({file.string(), std::to_string(10 * (i + 1))});
    }
    std::vector<std::uint8_t> out;
    const loopsmith::MakeStatus made = loopsmith::BuildAnimation(frames, options, out);
    if (!made.ok()) {
        Require(out.empty() && made.failedRow >= -1 && made.failedRow < count);
        return 0;
    }
    CheckAnimation(out, frames.size());
    return 0;
}
