// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: storing an animation again. The input is read as an animated GIF:
// - every image the table decoder decodes must hold the same indices giflib reads for it (the
//   images giflib reads whole; it goes first over the file, as the compositor does);
// - an animation that composites, of few enough pixels to search quickly, is stored again as an
//   optimised GIF, which must either be made (and then show the same frames, as the optimiser
//   checks itself) or be refused for a reason the optimiser knows, never for frames that differ.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/gif_memory.h"
#include "loopsmith/encode/gif_optimizer.h"
#include "loopsmith/encode/image_decoding.h"

namespace {

constexpr std::size_t kMostDecodedBytes = std::size_t{1} << 24;
constexpr std::size_t kMostSearchedPixels = std::size_t{1} << 14;
// screens larger than this are composited by the tests of the limits, not here, where each run
// must stay quick and small
constexpr std::size_t kMostScreenPixels = std::size_t{1} << 22;

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// giflib's image `image` in the order its data holds the rows: DGifSlurp puts an interlaced
// image's rows in their places on the screen.
std::vector<GifPixelType> InDataOrder(const SavedImage& image)
{
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<GifPixelType> rows(image.RasterBits, image.RasterBits + size);
    if (!image.ImageDesc.Interlace) {
        return rows;
    }
    std::vector<GifPixelType> stored;
    stored.reserve(size);
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            const auto row = rows.begin() + static_cast<std::ptrdiff_t>(y) * width;
            stored.insert(stored.end(), row, row + width);
        }
    }
    return stored;
}

void CheckDecoder(std::span<const std::uint8_t> gif)
{
    const std::vector<std::vector<GifPixelType>> decoded =
        loopsmith::DecodeImagesSideBySide(gif, kMostDecodedBytes);
    if (decoded.empty()) {
        return;
    }
    loopsmith::MemoryInput input{gif};
    int error = 0;
    loopsmith::GifHandle file = loopsmith::OpenGifInMemory(input, error);
    if (!file) {
        return;
    }
    DGifSlurp(file.get()); // a failure keeps the images read whole before it
    const auto whole = static_cast<std::size_t>(std::max(0, file->ImageCount - (file->Error != 0 ? 1 : 0)));
    for (std::size_t k = 0; k < std::min(whole, decoded.size()); ++k) {
        const SavedImage& image = file->SavedImages[k];
        if (!decoded[k].empty() && image.RasterBits != nullptr) {
            Require(decoded[k] == InDataOrder(image));
        }
    }
}

void CheckOptimizer(std::span<const std::uint8_t> gif)
{
    const auto word = [&](std::size_t at) { return static_cast<std::size_t>(gif[at] | gif[at + 1] << 8); };
    if (gif.size() < 10 || word(6) * word(8) > kMostScreenPixels) {
        return;
    }
    const loopsmith::Result<loopsmith::Composites> composites = loopsmith::CompositeFrames(gif);
    if (!composites.ok()) {
        return;
    }
    const auto pixels = static_cast<std::size_t>(composites.value.width) *
                        static_cast<std::size_t>(composites.value.height) * composites.value.frames.size();
    if (pixels > kMostSearchedPixels) {
        return;
    }
    const auto optimized = loopsmith::OptimizeGif(composites.value, loopsmith::Effort::Default);
    if (optimized.ok()) {
        Require(loopsmith::ShowsFrames(optimized.value, composites.value));
    } else {
        Require(optimized.message.find("would differ") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> gif(data, size);
    CheckDecoder(gif);
    CheckOptimizer(gif);
    return 0;
}
