// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_export.h"

#include <QRect>

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <deque>
#include <future>

#include "transfold/core/gif_frames.h"
#include "transfold/core/output_file.h"

namespace transfold {

namespace {

constexpr int kGifMaxSide = 65535;
constexpr int kWebPMaxSide = WEBP_MAX_DIMENSION;

Status Failure(StatusCode code, const QString& message)
{
    return {code, message};
}

int EndDelay(const AnimationOptions& options)
{
    const int delay = options.delay.value_or(kEndFrameDelay);
    return options.hold ? std::max(delay, *options.hold) : delay;
}

Status CheckFrames(std::span<const Picture> frames, int maxSide, const QString& format)
{
    if (frames.empty()) {
        return Failure(StatusCode::NothingToSave, QStringLiteral("there are no frames to export"));
    }
    const int w = frames[0].width(), h = frames[0].height();
    for (const Picture& frame : frames) {
        if (frame.isNull() || frame.width() == 0 || frame.height() == 0) {
            return Failure(StatusCode::NothingToSave, QStringLiteral("a frame is an empty picture"));
        }
        if (frame.width() != w || frame.height() != h) {
            return Failure(StatusCode::BadArgument, QStringLiteral("the frames are not all of one size"));
        }
    }
    if (w > maxSide || h > maxSide) {
        return Failure(StatusCode::BadArgument,
                       QStringLiteral("a %1 holds at most %2 x %2 pixels, the frames have %3 x %4")
                           .arg(format)
                           .arg(maxSide)
                           .arg(w)
                           .arg(h));
    }
    return {};
}

Result<QByteArray> EncodeGifFrames(std::span<const Picture> frames,
                                   const std::vector<AnimationFrame>& timeline)
{
    std::vector<QImage> images;
    images.reserve(frames.size());
    for (const Picture& frame : frames) {
        images.push_back(frame.image());
    }
    std::vector<std::optional<GifIndexedFrame>> indexed = IndexForGifInParallel(images);
    std::vector<GifIndexedFrame> played;
    std::vector<int> delays;
    for (const AnimationFrame& entry : timeline) {
        const std::optional<GifIndexedFrame>& frame = indexed[static_cast<std::size_t>(entry.picture)];
        if (!frame) {
            return Failure(StatusCode::Unwritable, QStringLiteral("cannot choose the GIF's colours"));
        }
        played.push_back(*frame);
        delays.push_back(entry.delay);
    }
    QByteArray bytes = EncodeGifAnimation(played, delays);
    if (bytes.isEmpty()) {
        return Failure(StatusCode::Unwritable, QStringLiteral("cannot encode the GIF"));
    }
    return bytes;
}

// The part of `now` that differs from `before`, its corner moved to even coordinates as a WebP
// frame's offset must be; a 1 x 1 corner when nothing differs, so that an equal frame is still a
// frame of its own.
QRect ChangedRect(const QImage& before, const QImage& now)
{
    int left = now.width(), top = now.height(), right = -1, bottom = -1;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        for (int x = 0; x < now.width(); ++x) {
            if (a[x] != b[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {0, 0, 1, 1};
    }
    left &= ~1;
    top &= ~1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

struct WebPFrame {
    QByteArray bitstream;
    QRect rect;
};

// One still WebP of the part `rect` of `image`; empty when libwebp fails.
QByteArray EncodeWebPStill(const QImage& image, const QRect& rect, const std::optional<int>& quality)
{
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        return {};
    }
    config.lossless = quality ? 0 : 1;
    config.quality = quality ? static_cast<float>(*quality) : 75.0f;
    config.exact = 1;
    const QImage part = image.copy(rect).convertToFormat(QImage::Format_RGB32);
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        return {};
    }
    picture.use_argb = 1;
    picture.width = part.width();
    picture.height = part.height();
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // a little-endian RGB32 pixel lies in memory as blue, green, red and an unused byte
    bool good = WebPPictureImportBGRX(&picture, part.constBits(), static_cast<int>(part.bytesPerLine())) != 0;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    good = good && WebPEncode(&config, &picture) != 0;
    QByteArray bytes =
        good ? QByteArray(reinterpret_cast<const char*>(writer.mem), static_cast<qsizetype>(writer.size))
             : QByteArray();
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

// Every frame of the timeline encoded, the stills side by side (as many at a time as the GIF
// quantizer runs); empty entries where libwebp failed.
std::vector<WebPFrame> EncodeWebPFrames(std::span<const Picture> frames,
                                        const std::vector<AnimationFrame>& timeline,
                                        const std::optional<int>& quality)
{
    std::vector<WebPFrame> out(timeline.size());
    for (std::size_t k = 0; k < timeline.size(); ++k) {
        const QImage& now = frames[static_cast<std::size_t>(timeline[k].picture)].image();
        out[k].rect =
            k == 0 ? now.rect()
                   : ChangedRect(frames[static_cast<std::size_t>(timeline[k - 1].picture)].image(), now);
    }
    const std::size_t workers = static_cast<std::size_t>(GifWorkerCount());
    std::deque<std::future<QByteArray>> running;
    std::size_t started = 0;
    for (std::size_t k = 0; k < timeline.size(); ++k) {
        while (started < timeline.size() && running.size() < workers) {
            const QImage image = frames[static_cast<std::size_t>(timeline[started].picture)].image();
            running.push_back(
                std::async(std::launch::async, EncodeWebPStill, image, out[started].rect, quality));
            ++started;
        }
        out[k].bitstream = running.front().get();
        running.pop_front();
    }
    return out;
}

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// The frames in libwebp's animation container: each drawn over the one before without blending
// (the pixels of its rectangle replace the canvas's), none disposed.
Result<QByteArray> EncodeWebPAnimation(std::span<const Picture> frames,
                                       const std::vector<AnimationFrame>& timeline,
                                       const std::optional<int>& quality)
{
    const std::vector<WebPFrame> encoded = EncodeWebPFrames(frames, timeline, quality);
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
    const Status failed = Failure(StatusCode::Unwritable, QStringLiteral("cannot encode the WebP animation"));
    if (!mux) {
        return failed;
    }
    for (std::size_t k = 0; k < encoded.size(); ++k) {
        if (encoded[k].bitstream.isEmpty()) {
            return failed;
        }
        WebPMuxFrameInfo info{};
        info.bitstream.bytes = reinterpret_cast<const uint8_t*>(encoded[k].bitstream.constData());
        info.bitstream.size = static_cast<size_t>(encoded[k].bitstream.size());
        info.x_offset = encoded[k].rect.x();
        info.y_offset = encoded[k].rect.y();
        info.duration = timeline[k].delay * 10; // hundredths to milliseconds
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_NO_BLEND;
        if (WebPMuxPushFrame(mux.get(), &info, 1) != WEBP_MUX_OK) {
            return failed;
        }
    }
    const WebPMuxAnimParams params{0xFFFFFFFFu, 0}; // white opaque background, loop for ever
    if (WebPMuxSetCanvasSize(mux.get(), frames[0].width(), frames[0].height()) != WEBP_MUX_OK ||
        WebPMuxSetAnimationParams(mux.get(), &params) != WEBP_MUX_OK) {
        return failed;
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) {
        WebPDataClear(&assembled);
        return failed;
    }
    QByteArray bytes(reinterpret_cast<const char*>(assembled.bytes), static_cast<qsizetype>(assembled.size));
    WebPDataClear(&assembled);
    return bytes;
}

} // namespace

std::optional<AnimationFormat> AnimationFormatFor(const QString& path)
{
    if (path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        return AnimationFormat::Gif;
    }
    if (path.endsWith(QStringLiteral(".webp"), Qt::CaseInsensitive)) {
        return AnimationFormat::WebP;
    }
    return std::nullopt;
}

std::vector<AnimationFrame> AnimationTimeline(int pictures, const AnimationOptions& options)
{
    std::vector<AnimationFrame> out;
    if (pictures <= 0) {
        return out;
    }
    std::vector<int> order;
    for (int k = 0; k < pictures; ++k) {
        order.push_back(k);
    }
    if (options.bounce) {
        for (int k = pictures - 2; k >= 1; --k) {
            order.push_back(k);
        }
    }
    const int middle = options.delay.value_or(kFrameDelay);
    const int end = EndDelay(options);
    for (const int picture : order) {
        const bool isEnd = picture == 0 || picture == pictures - 1;
        out.push_back({picture, std::clamp(isEnd ? end : middle, 0, kMaxAnimationDelay)});
    }
    return out;
}

Result<QByteArray> EncodeAnimation(std::span<const Picture> frames, AnimationFormat format,
                                   const AnimationOptions& options)
{
    const bool gif = format == AnimationFormat::Gif;
    if (const Status checked = CheckFrames(frames, gif ? kGifMaxSide : kWebPMaxSide,
                                           gif ? QStringLiteral("GIF") : QStringLiteral("WebP"));
        !checked.ok()) {
        return checked;
    }
    if (options.quality && (*options.quality < 0 || *options.quality > 100)) {
        return Failure(StatusCode::BadArgument,
                       QStringLiteral("the quality must be from 0 to 100, not %1").arg(*options.quality));
    }
    const std::vector<AnimationFrame> timeline = AnimationTimeline(static_cast<int>(frames.size()), options);
    return gif ? EncodeGifFrames(frames, timeline) : EncodeWebPAnimation(frames, timeline, options.quality);
}

Status WriteAnimation(const QString& path, std::span<const Picture> frames, const AnimationOptions& options)
{
    const std::optional<AnimationFormat> format = AnimationFormatFor(path);
    if (!format) {
        return Failure(StatusCode::BadArgument,
                       QStringLiteral("%1: an animation's name ends in .gif or .webp").arg(path));
    }
    const Result<QByteArray> encoded = EncodeAnimation(frames, *format, options);
    if (!encoded.ok()) {
        return Failure(encoded.code(), QStringLiteral("%1: %2").arg(path, encoded.message()));
    }
    return WriteWholeFile(path, encoded.value());
}

} // namespace transfold
