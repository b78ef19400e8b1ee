// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_frame_encoder.h"

#include <cstddef>
#include <memory>

#include <webp/encode.h>

namespace loopsmith {

using Bytes = std::vector<std::uint8_t>;

// Encodes one box of a frame as a lossless WebP, built in memory. The box is filled row by row
// from the frame and, when blending, compared with the canvas so that unchanged pixels become
// transparent. An empty result stands both for a failure in libwebp and for a box that blending
// cannot draw.
Bytes FrameEncoder::encode(const CanvasView& canvas, const std::vector<Argb>& frame, int width,
                           const Box& box, bool blend) const
{
    WebPConfig config;
    WebPPicture picture;
    if (WebPConfigInit(&config) == 0 || WebPPictureInit(&picture) == 0) {
        return {};
    }
    config.lossless = 1;
    config.method = m_method;
    config.quality = m_quality;
    picture.use_argb = 1;
    picture.width = box.width;
    picture.height = box.height;
    if (WebPPictureAlloc(&picture) == 0) {
        return {};
    }
    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owned(&picture, WebPPictureFree);
    // As wide as the whole canvas, not the box, since a partly cleared row is put together here.
    std::vector<Argb> scratch(static_cast<std::size_t>(width));
    for (int y = 0; y < box.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(box.top + y) * width + box.left;
        const Argb* shown = canvas.row(box.top + y, scratch) + box.left;
        std::uint32_t* out = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
        for (int x = 0; x < box.width; ++x) {
            const Argb now = frame[row + x];
            const Argb was = shown[x];
            if (blend && now == kTransparent && was != kTransparent) {
                return {};
            }
            // Blending A C over A B writes transparent, C; without blending both are written as
            // they are.
            out[x] = blend && now == was ? kTransparent : now;
        }
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture) != 0;
    // Copied out before the writer's memory is released below.
    Bytes out = encoded ? Bytes(writer.mem, writer.mem + writer.size) : Bytes{};
    WebPMemoryWriterClear(&writer);
    return out;
}

} // namespace loopsmith
