// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/composites.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <gif_lib.h>

#include "loopsmith/encode/compositor.h"
#include "loopsmith/encode/frame_sink.h"
#include "loopsmith/encode/gif_memory.h"
#include "loopsmith/encode/image_decoding.h"

namespace loopsmith {
namespace {

// Reads a GIF through giflib record by record and has a Compositor turn its images into whole
// frames. A control extension is remembered until the next image uses it. The frames go to a
// FrameSink, which either collects them for CompositeFrames or compares them with expected ones
// for ShowsFrames, so both follow the same path.
Control ReadControl(const GifByteType* block)
{
    // block[0] is the length (4), then the packed byte, the delay (low byte first), the index
    Control control;
    // A block too short for all its fields gives the defaults: disposal 0, delay 0 and no
    // transparent colour.
    if (block[0] < 4) {
        return control;
    }
    control.disposal = (block[1] >> 2) & 0x07;
    // Bytes 0x2C and 0x01 give 44 + 256 = 300 hundredths.
    control.delay = block[2] | (block[3] << 8);
    control.transparent = (block[1] & 0x01) != 0 ? block[4] : -1;
    return control;
}

// Reads an extension; a graphic control extension goes into `control`.
Status ReadExtension(GifFileType* gif, Control& control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
        return GifFailure(ErrorCode::Truncated, gif->Error);
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        control = ReadControl(block);
    }
    // The remaining sub-blocks must be read to their end, or giflib would not stand at the start
    // of a record for the next call.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
            return GifFailure(ErrorCode::Truncated, gif->Error);
        }
    }
    return {};
}

// `decoded`: every image's indices decoded already (DecodeImagesSideBySide; an empty one, and
// every one when there are none, decoded here).
Status ReadImages(GifFileType* gif, Compositor& compositor,
                  const std::vector<std::vector<GifPixelType>>& decoded)
{
    // Lives outside the loop because the extension and the image it applies to are separate
    // records.
    Control control;
    std::size_t image = 0;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            return GifFailure(ErrorCode::Truncated, gif->Error);
        }
        if (record == TERMINATE_RECORD_TYPE) {
            // The compositor still holds back the last frame here; without this call it would be
            // lost.
            return compositor.finish();
        }
        if (record == EXTENSION_RECORD_TYPE) {
            if (Status read = ReadExtension(gif, control); !read.ok()) {
                return read;
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) {
                return GifFailure(ErrorCode::Truncated, gif->Error);
            }
            // A null pointer makes drawImage decode the image itself.
            const std::vector<GifPixelType>* pixels =
                image < decoded.size() && !decoded[image].empty() ? &decoded[image] : nullptr;
            ++image;
            if (Status drawn = compositor.drawImage(gif, control, pixels); !drawn.ok()) {
                return drawn;
            }
            // A control extension covers one image only, so an image without its own gets the
            // defaults.
            control = Control{};
        }
    }
}

// Opens `gif`, checks its screen and composites its frames into `sink`.
Status CompositeInto(std::span<const std::uint8_t> gif, FrameSink& sink, int& width, int& height)
{
    MemoryInput input{gif};
    int error = 0;
    GifHandle file = OpenGifInMemory(input, error);
    if (!file) {
        return GifFailure(ErrorCode::NotGif, error);
    }
    width = file->SWidth;
    height = file->SHeight;
    // Widened before multiplying, as 65535 x 65535 does not fit a 32-bit int.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Checked before the Compositor allocates its canvas. A screen of 16384 x 16384 is exactly the
    // limit and passes.
    if (pixels == 0 || pixels > kMostCompositePixels) {
        return Failure(ErrorCode::NoImage, "the animation's screen of " + std::to_string(width) + " x " +
                                               std::to_string(height) + " is empty or larger than the " +
                                               std::to_string(kMostCompositePixels) +
                                               " pixels that can be composited");
    }
    Compositor compositor(width, height, sink);
    return ReadImages(file.get(), compositor, DecodeImagesSideBySide(gif, kMostCompositePixels));
}

} // namespace

bool ShowsFrames(std::span<const std::uint8_t> gif, const Composites& expected)
{
    FrameSink sink(expected);
    int width = 0;
    int height = 0;
    // CompositeInto must stand first, since it sets the width and height and feeds the sink that
    // the later conditions ask.
    return CompositeInto(gif, sink, width, height).ok() && width == expected.width &&
           height == expected.height && sink.same();
}

int ShownDelay(int delay)
{
    return delay <= 1 ? 10 : delay;
}

Result<Composites> CompositeFrames(std::span<const std::uint8_t> gif)
{
    Result<Composites> result;
    FrameSink sink(result.value);
    if (Status read = CompositeInto(gif, sink, result.value.width, result.value.height); !read.ok()) {
        // Builds a new result, so the size and any frames gathered before the failure are dropped.
        return FailureOf<Composites>(std::move(read));
    }
    // A file with a screen and a trailer but no image is read without an error, so it is caught
    // here.
    if (result.value.frames.empty()) {
        return FailureOf<Composites>(Failure(ErrorCode::NoImage, "the animation holds no image"));
    }
    return result;
}

} // namespace loopsmith
