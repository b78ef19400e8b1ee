// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_writer.h"

#include <algorithm>
#include <climits>
#include <future>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

#include "loopsmith/encode/webp_frames.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
using EncoderHandle = std::unique_ptr<WebPAnimEncoder, EncoderDeleter>;

Result<Bytes> WebPFailure(const std::string& what)
{
    return FailureOf<Bytes>(Failure(ErrorCode::CannotWrite, "libwebp " + what));
}

// libwebp's animation encoder with its smallest-file search, lossless at its usual effort.
Result<Bytes> EncodeWithAnimEncoder(const Composites& composites)
{
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (WebPAnimEncoderOptionsInit(&options) == 0 || WebPConfigInit(&config) == 0) {
        return WebPFailure("is not the version this program was built with");
    }
    config.lossless = 1;
    options.minimize_size = 1;
    options.allow_mixed = 0;
    options.anim_params.loop_count = 0; // for ever, as the GIF
    EncoderHandle encoder(WebPAnimEncoderNew(composites.width, composites.height, &options));
    WebPPicture picture;
    if (!encoder || WebPPictureInit(&picture) == 0) {
        return WebPFailure("cannot start an animation");
    }
    picture.use_argb = 1;
    picture.width = composites.width;
    picture.height = composites.height;
    if (WebPPictureAlloc(&picture) == 0) {
        return WebPFailure("has no memory for a frame");
    }
    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owned(&picture, WebPPictureFree);
    long long timestamp = 0; // milliseconds
    for (const Composite& frame : composites.frames) {
        for (int y = 0; y < composites.height; ++y) {
            const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * composites.width;
            std::copy(row, row + composites.width,
                      picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride);
        }
        if (WebPAnimEncoderAdd(encoder.get(), &picture, static_cast<int>(timestamp), &config) == 0) {
            return WebPFailure(std::string("cannot encode a frame: ") +
                               WebPAnimEncoderGetError(encoder.get()));
        }
        timestamp += ShownDelay(frame.delay) * 10;
        if (timestamp > INT_MAX) {
            return WebPFailure("cannot time an animation this long");
        }
    }
    if (WebPAnimEncoderAdd(encoder.get(), nullptr, static_cast<int>(timestamp), nullptr) == 0) {
        return WebPFailure(std::string("cannot end the animation: ") +
                           WebPAnimEncoderGetError(encoder.get()));
    }
    WebPData data;
    WebPDataInit(&data);
    if (WebPAnimEncoderAssemble(encoder.get(), &data) == 0) {
        return WebPFailure(std::string("cannot assemble the animation: ") +
                           WebPAnimEncoderGetError(encoder.get()));
    }
    Result<Bytes> result;
    result.value.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return result;
}

} // namespace

Result<Bytes> EncodeWebP(const Composites& composites, Effort effort)
{
    if (composites.width > kLongestWebPSide || composites.height > kLongestWebPSide) {
        return FailureOf<Bytes>(Failure(
            ErrorCode::CannotWrite,
            "a WebP holds at most " + std::to_string(kLongestWebPSide) + " pixels a side; the animation is " +
                std::to_string(composites.width) + " x " + std::to_string(composites.height)));
    }
    if (effort == Effort::Smallest) {
        return EncodeWebPSideBySide(composites, 6, 100);
    }
    // libwebp's animation encoder on one thread, the frames side by side on the others, and the
    // smaller kept: never larger than the animation encoder's file
    auto animated = std::async(std::launch::async, [&] { return EncodeWithAnimEncoder(composites); });
    Result<Bytes> sideBySide = EncodeWebPSideBySide(composites, 4, 75);
    Result<Bytes> viaEncoder = animated.get();
    if (!viaEncoder.ok() || (sideBySide.ok() && sideBySide.value.size() < viaEncoder.value.size())) {
        return sideBySide;
    }
    return viaEncoder;
}

} // namespace loopsmith
