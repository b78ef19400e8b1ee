// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_animation.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands composited frames one by one to libwebp's animation encoder and returns the bytes of the
// assembled file. A single picture of the canvas's size is allocated once and refilled for each
// frame, which is added with the time it starts. A closing call without a picture tells when the
// last frame ends, and must come before assembling.
Result<Bytes> AnimationFailure()
{
    return FailureOf<Bytes>(Failure(ErrorCode::CannotWrite, "libwebp's animation encoder failed"));
}

// Copies one composited frame into `picture`, which holds the canvas's size.
void FillPicture(WebPPicture& picture, const Composite& frame, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        // Copied row by row because the picture's stride, counted in pixels, may be wider than the
        // canvas.
        std::memcpy(picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride,
                    frame.pixels.data() + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width) * sizeof(Argb));
    }
}

} // namespace

Result<Bytes> EncodeWebPAnimation(const Composites& composites, int method, float quality)
{
    WebPAnimEncoderOptions options;
    WebPConfig config;
    WebPPicture picture;
    if (WebPAnimEncoderOptionsInit(&options) == 0 || WebPConfigInit(&config) == 0 ||
        WebPPictureInit(&picture) == 0) {
        return AnimationFailure();
    }
    options.minimize_size = 1;
    options.anim_params.loop_count = 0; // for ever, as the GIF
    config.lossless = 1;
    config.method = method;
    config.quality = quality;
    const std::unique_ptr<WebPAnimEncoder, decltype(&WebPAnimEncoderDelete)> encoder(
        WebPAnimEncoderNew(composites.width, composites.height, &options), WebPAnimEncoderDelete);
    // Set before the allocation, which chooses by it to make the ARGB buffer that the frames are
    // copied into.
    picture.use_argb = 1;
    picture.width = composites.width;
    picture.height = composites.height;
    if (encoder == nullptr || WebPPictureAlloc(&picture) == 0) {
        return AnimationFailure();
    }
    // The picture itself is a local; this frees only its buffers, on every return from here on.
    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owned(&picture, WebPPictureFree);
    int timestamp = 0;
    for (const Composite& frame : composites.frames) {
        // Compared by subtraction, since the sum itself could overflow an int.
        if (timestamp > std::numeric_limits<int>::max() - ShownDelay(frame.delay) * 10) {
            return AnimationFailure(); // the animation runs longer than libwebp's milliseconds hold
        }
        FillPicture(picture, frame, composites.width, composites.height);
        if (WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config) == 0) {
            return AnimationFailure();
        }
        // Shown delays of 10 and 20 start the frames at 0 and 100 ms and close the animation at
        // 300.
        timestamp += ShownDelay(frame.delay) * 10;
    }
    WebPData data;
    WebPDataInit(&data);
    if (WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) == 0 ||
        WebPAnimEncoderAssemble(encoder.get(), &data) == 0) {
        return AnimationFailure();
    }
    Result<Bytes> result;
    result.value.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return result;
}

} // namespace loopsmith
