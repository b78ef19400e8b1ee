// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/timeline.h"

#include <algorithm>
#include <memory>

#include <webp/demux.h>

namespace loopsmith {
namespace {

// Turns a GIF or a WebP into a list of pictures with their times in milliseconds, and names the
// first difference between two such lists. The file's signature picks the path: a GIF is
// composited first, a WebP is decoded frame by frame by libwebp. Both paths add their frames
// through one helper, which lengthens the last picture when the new one has equal pixels. A
// picture split over several frames therefore compares equal to the same picture stored once.
void Append(Timeline& timeline, std::vector<Argb> pixels, int milliseconds)
{
    if (!timeline.frames.empty() && timeline.frames.back().pixels == pixels) {
        timeline.frames.back().milliseconds += milliseconds;
        return;
    }
    timeline.frames.push_back({std::move(pixels), milliseconds});
}

struct DecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

Result<Timeline> WebPTimeline(std::span<const std::uint8_t> file)
{
    WebPAnimDecoderOptions options;
    if (WebPAnimDecoderOptionsInit(&options) == 0) {
        return FailureOf<Timeline>(Failure(ErrorCode::CannotRead, "libwebp is not the version built with"));
    }
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    // Only points at the caller's bytes, which must stay in place as long as the decoder reads
    // them.
    const WebPData data = {file.data(), file.size()};
    const std::unique_ptr<WebPAnimDecoder, DecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || WebPAnimDecoderGetInfo(decoder.get(), &info) == 0) {
        return FailureOf<Timeline>(Failure(ErrorCode::CannotRead, "libwebp cannot read the WebP"));
    }
    Result<Timeline> result;
    result.value.width = static_cast<int>(info.canvas_width);
    result.value.height = static_cast<int>(info.canvas_height);
    const std::size_t pixels = static_cast<std::size_t>(info.canvas_width) * info.canvas_height;
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get()) != 0) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp) == 0) {
            return FailureOf<Timeline>(Failure(ErrorCode::CannotRead, "libwebp cannot decode a frame"));
        }
        // The decoder owns the canvas behind rgba and reuses it for the next frame, so the pixels
        // are copied out.
        std::vector<Argb> frame(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = rgba + 4 * i;
            // Colour under a fully transparent pixel is dropped, so that it cannot count as a
            // difference. Other pixels go from RGBA bytes to one ARGB number: 11 22 33 FF in hex
            // becomes FF112233.
            frame[i] = p[3] == 0 ? kTransparent
                                 : (Argb{p[3]} << 24 | Argb{p[0]} << 16 | Argb{p[1]} << 8 | Argb{p[2]});
        }
        // libwebp reports when a frame ends, counted from the start, so its duration is the
        // distance from the end before: ends at 100 and 250 give 100 and 150 ms.
        Append(result.value, std::move(frame), timestamp - previous);
        previous = timestamp;
    }
    return result;
}

} // namespace

Timeline TimelineOf(const Composites& composites)
{
    Timeline timeline;
    timeline.width = composites.width;
    timeline.height = composites.height;
    for (const Composite& frame : composites.frames) {
        // GIF delays count hundredths of a second: a shown delay of 7 becomes 70 ms.
        Append(timeline, frame.pixels, ShownDelay(frame.delay) * 10);
    }
    return timeline;
}

Result<Timeline> ReadTimeline(std::span<const std::uint8_t> file)
{
    if (file.size() >= 3 && std::equal(file.begin(), file.begin() + 3, "GIF")) {
        Result<Composites> composites = CompositeFrames(file);
        if (!composites.ok()) {
            return FailureOf<Timeline>(std::move(composites));
        }
        Result<Timeline> result;
        result.value = TimelineOf(composites.value);
        return result;
    }
    // The name stands after the four bytes of RIFF and a four-byte size; the length is tested
    // first so that a short file is not read past its end.
    if (file.size() >= 12 && std::equal(file.begin() + 8, file.begin() + 12, "WEBP")) {
        return WebPTimeline(file);
    }
    return FailureOf<Timeline>(Failure(ErrorCode::NotGif, "neither a GIF nor a WebP"));
}

std::string TimelineDifference(const Timeline& expected, const Timeline& got)
{
    if (expected.width != got.width || expected.height != got.height) {
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    // The shared frames are compared before the counts, so a missing frame in the middle is
    // usually reported as the first picture that differs, and a count only when all shared frames
    // agree.
    const std::size_t common = std::min(expected.frames.size(), got.frames.size());
    for (std::size_t k = 0; k < common; ++k) {
        if (expected.frames[k].pixels != got.frames[k].pixels) {
            return "frame " + std::to_string(k + 1) + ": pixels differ";
        }
        // a single picture shows for ever, however long its frame says
        const bool still = expected.frames.size() == 1 && got.frames.size() == 1;
        if (!still && expected.frames[k].milliseconds != got.frames[k].milliseconds) {
            return "frame " + std::to_string(k + 1) + ": shown " +
                   std::to_string(got.frames[k].milliseconds) + " ms instead of " +
                   std::to_string(expected.frames[k].milliseconds);
        }
    }
    if (expected.frames.size() != got.frames.size()) {
        return std::to_string(got.frames.size()) + " frames instead of " +
               std::to_string(expected.frames.size());
    }
    return {};
}

} // namespace loopsmith
