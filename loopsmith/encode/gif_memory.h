// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// giflib reading a GIF held in memory, the reader closed when its handle goes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include <gif_lib.h>

namespace loopsmith {

// The bytes a reader reads, and how far it has come; it must outlive the reader.
struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

inline int ReadFromMemory(GifFileType* gif, GifByteType* into, int length)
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

// A reader of `input`'s bytes, its screen read; empty, with giflib's error in `error`, when they
// do not open as a GIF.
inline GifHandle OpenGifInMemory(MemoryInput& input, int& error)
{
    error = 0;
    return GifHandle(DGifOpen(&input, ReadFromMemory, &error));
}

} // namespace loopsmith
