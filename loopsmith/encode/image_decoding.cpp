// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/image_decoding.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <sched.h>
#include <thread>

#include "loopsmith/encode/gif_memory.h"

namespace loopsmith {
namespace {

using Images = std::vector<std::vector<GifPixelType>>;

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

// GIF's LZW codes from `data` (the image's sub-blocks joined) decoded into `pixels`, its size;
// false when the codes are not well formed (a code past the table, an end before the last pixel,
// too few codes), which giflib then decodes and reports.
bool DecodeLzw(std::span<const std::uint8_t> data, int minCodeSize, std::vector<GifPixelType>& pixels)
{
    constexpr int kCodes = 4096; // a table holds codes of at most 12 bits
    if (minCodeSize < 2 || minCodeSize > 8) {
        return false;
    }
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<std::uint16_t> prefix(kCodes);
    std::vector<std::uint16_t> length(kCodes, 1);
    std::vector<GifPixelType> suffix(kCodes);
    std::vector<GifPixelType> first(kCodes);
    for (int code = 0; code < clear; ++code) {
        suffix[code] = first[code] = static_cast<GifPixelType>(code);
    }
    int width = minCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    std::uint32_t bitBuffer = 0;
    int bits = 0;
    std::size_t at = 0;
    std::size_t read = 0;
    while (at < pixels.size()) {
        while (bits < width) {
            if (read == data.size()) {
                return false;
            }
            bitBuffer |= static_cast<std::uint32_t>(data[read++]) << bits;
            bits += 8;
        }
        const int code = static_cast<int>(bitBuffer & ((1u << width) - 1));
        bitBuffer >>= width;
        bits -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end || code > next || (code == next && previous < 0) || (previous < 0 && code > end)) {
            return false;
        }
        if (previous >= 0 && next < kCodes) {
            // the new entry: the string before and the first pixel of this one (of the string
            // before when this code is the entry itself)
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = code == next ? first[previous] : first[code];
            first[next] = first[previous];
            length[next] = static_cast<std::uint16_t>(length[previous] + 1);
            ++next;
            if (next == (1 << width) && width < 12) {
                ++width;
            }
        }
        // the string of the code, written from its last pixel back; past the image it is cut
        const std::size_t count = length[code];
        int walk = code;
        for (std::size_t i = count; i-- > 0;) {
            if (at + i < pixels.size()) {
                pixels[at + i] = suffix[walk];
            }
            walk = prefix[walk];
        }
        at += std::min(count, pixels.size() - at);
        previous = code;
    }
    return true;
}

// Decodes the image giflib is at into `pixels`, left empty when its codes are not well formed
// (giflib decodes that image again as it draws it); false when giflib cannot read the data.
bool DecodeImageData(GifFileType* gif, std::vector<GifPixelType>& pixels)
{
    const GifImageDesc& desc = gif->Image;
    std::vector<std::uint8_t> data;
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) {
        return false;
    }
    while (block != nullptr) {
        data.insert(data.end(), block + 1, block + 1 + block[0]); // a sub-block: its length, its bytes
        if (DGifGetCodeNext(gif, &block) != GIF_OK) {
            return false;
        }
    }
    pixels.resize(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
    if (!DecodeLzw(data, codeSize, pixels)) {
        pixels.clear();
    }
    return true;
}

// The declared sizes of every image, read without decoding any; false when giflib fails.
bool ImageSizes(std::span<const std::uint8_t> gif, std::vector<std::size_t>& sizes)
{
    MemoryInput input{gif};
    int error = 0;
    GifHandle file = OpenGifInMemory(input, error);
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
    GifHandle file = OpenGifInMemory(input, error);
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
    if (!ImageSizes(gif, sizes) || sizes.empty()) {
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
    const std::size_t readers =
        std::clamp<std::size_t>(total / kPixelsPerReader, 1, std::min(sizes.size(), UsableProcessors()));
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
