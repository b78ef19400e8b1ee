// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/image_decoding.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <sched.h>
#include <thread>

namespace loopsmith {
namespace {

using Images = std::vector<std::vector<GifPixelType>>;

struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int length)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), input->bytes.size() - input->at);
    std::memcpy(into, input->bytes.data() + input->at, count);
    input->at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

bool SkipExtension(GifFileType* gif)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
        return false;
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
            return false;
        }
    }
    return true;
}

bool SkipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) {
        return false;
    }
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) {
            return false;
        }
    }
    return true;
}

bool DecodeImageData(GifFileType* gif, std::vector<GifPixelType>& pixels)
{
    const GifImageDesc& desc = gif->Image;
    pixels.resize(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
    for (int row = 0; row < desc.Height; ++row) {
        if (DGifGetLine(gif, pixels.data() + static_cast<std::size_t>(row) * desc.Width, desc.Width) !=
            GIF_OK) {
            return false;
        }
    }
    return true;
}

// The declared sizes of every image, read without decoding any; false when giflib fails.
bool ImageSizes(std::span<const std::uint8_t> gif, std::vector<std::size_t>& sizes)
{
    MemoryInput input{gif};
    int error = 0;
    GifHandle file(DGifOpen(&input, ReadFromMemory, &error));
    if (!file) {
        return false;
    }
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file.get(), &record) != GIF_OK) {
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            return true;
        }
        if (record == EXTENSION_RECORD_TYPE && !SkipExtension(file.get())) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(file.get()) != GIF_OK) {
                return false;
            }
            const GifImageDesc& desc = file->Image;
            sizes.push_back(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
            if (!SkipImageData(file.get())) {
                return false;
            }
        }
    }
}

// Decodes the images `share` says are this reader's (image i when share(i)); false on failure.
template <typename Share>
bool DecodeShare(std::span<const std::uint8_t> gif, Images& images, Share share)
{
    MemoryInput input{gif};
    int error = 0;
    GifHandle file(DGifOpen(&input, ReadFromMemory, &error));
    if (!file) {
        return false;
    }
    for (std::size_t image = 0; image < images.size();) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file.get(), &record) != GIF_OK || record == TERMINATE_RECORD_TYPE) {
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE && !SkipExtension(file.get())) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(file.get()) != GIF_OK) {
                return false;
            }
            const bool decoded =
                share(image) ? DecodeImageData(file.get(), images[image]) : SkipImageData(file.get());
            if (!decoded) {
                return false;
            }
            ++image;
        }
    }
    return true;
}

constexpr std::size_t kPixelsPerReader = 128 * 1024;

} // namespace

std::size_t UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

Images DecodeImagesSideBySide(std::span<const std::uint8_t> gif, std::size_t mostBytes)
{
    std::vector<std::size_t> sizes;
    if (!ImageSizes(gif, sizes) || sizes.size() < 2) {
        return {};
    }
    std::size_t total = 0;
    for (const std::size_t size : sizes) {
        if (size > mostBytes - total) {
            return {};
        }
        total += size;
    }
    // a reader for every kPixelsPerReader, as one started for less costs more than it saves
    const std::size_t readers = std::min({sizes.size(), UsableProcessors(), total / kPixelsPerReader});
    if (readers < 2) {
        return {};
    }
    Images images(sizes.size());
    // each reader takes the next image that none has taken, skipping the rest
    std::vector<std::atomic<bool>> taken(sizes.size());
    std::atomic<bool> failed = false;
    const auto read = [&] {
        const bool ok =
            DecodeShare(gif, images, [&](std::size_t image) { return !taken[image].exchange(true); });
        if (!ok) {
            failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < readers; ++t) {
        pool.emplace_back(read);
    }
    read();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return failed ? Images{} : images;
}

} // namespace loopsmith
