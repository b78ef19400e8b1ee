// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_writer.h"

#include <algorithm>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

namespace loopsmith {
namespace {

struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
using EncoderHandle = std::unique_ptr<WebPAnimEncoder, EncoderDeleter>;

struct PictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

Result<std::vector<std::uint8_t>> WebPFailure(const std::string& what)
{
    return FailureOf<std::vector<std::uint8_t>>(Failure(ErrorCode::CannotWrite, "libwebp " + what));
}

// Lossless at libwebp's usual effort, or at its highest.
bool ConfigFor(Effort effort, WebPConfig& config)
{
    if (WebPConfigInit(&config) == 0) {
        return false;
    }
    config.lossless = 1;
    config.thread_level = 1; // lets libwebp try its entropy settings on a second thread
    if (effort == Effort::Smallest) {
        config.method = 6;
        config.quality = 100;
    }
    return WebPValidateConfig(&config) != 0;
}

} // namespace

Result<std::vector<std::uint8_t>> EncodeWebP(const Composites& composites, Effort effort)
{
    if (composites.width > kLongestWebPSide || composites.height > kLongestWebPSide) {
        return FailureOf<std::vector<std::uint8_t>>(Failure(
            ErrorCode::CannotWrite,
            "a WebP holds at most " + std::to_string(kLongestWebPSide) + " pixels a side; the animation is " +
                std::to_string(composites.width) + " x " + std::to_string(composites.height)));
    }
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (WebPAnimEncoderOptionsInit(&options) == 0 || !ConfigFor(effort, config)) {
        return WebPFailure("is not the version this program was built with");
    }
    options.minimize_size = 1;
    options.allow_mixed = 0;
    options.anim_params.loop_count = 0; // for ever, as the GIF
    EncoderHandle encoder(WebPAnimEncoderNew(composites.width, composites.height, &options));
    if (!encoder) {
        return WebPFailure("cannot start an animation");
    }
    WebPPicture picture;
    if (WebPPictureInit(&picture) == 0) {
        return WebPFailure("cannot make a picture");
    }
    picture.use_argb = 1;
    picture.width = composites.width;
    picture.height = composites.height;
    if (WebPPictureAlloc(&picture) == 0) {
        return WebPFailure("has no memory for a frame");
    }
    const std::unique_ptr<WebPPicture, PictureFree> owned(&picture);
    int timestamp = 0; // milliseconds
    for (const Composite& frame : composites.frames) {
        for (int y = 0; y < composites.height; ++y) {
            const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * composites.width;
            std::copy(row, row + composites.width,
                      picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride);
        }
        if (WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config) == 0) {
            return WebPFailure(std::string("cannot encode a frame: ") +
                               WebPAnimEncoderGetError(encoder.get()));
        }
        timestamp += ShownDelay(frame.delay) * 10;
    }
    if (WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) == 0) {
        return WebPFailure(std::string("cannot end the animation: ") +
                           WebPAnimEncoderGetError(encoder.get()));
    }
    WebPData data;
    WebPDataInit(&data);
    if (WebPAnimEncoderAssemble(encoder.get(), &data) == 0) {
        return WebPFailure(std::string("cannot assemble the animation: ") +
                           WebPAnimEncoderGetError(encoder.get()));
    }
    Result<std::vector<std::uint8_t>> result;
    result.value.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return result;
}

} // namespace loopsmith
