// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/webp_frames.h"

#include <memory>
#include <utility>
#include <vector>

#include <webp/encode.h>
#include <webp/mux.h>

#include "transfold/core/differing_box.h"

namespace transfold {

namespace {

struct PictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// How one still is encoded: lossless or lossy at libwebp's `quality` and `method` in `passes`
// passes; `exact` keeps the colour of every transparent pixel (without it libwebp may change them
// to whatever is cheapest); `unfiltered` turns the lossy coder's loop filter off.
struct StillSettings {
    bool lossless = true;
    float quality = 75.0f;
    int method = 4;
    bool exact = true;
    int passes = 1;
    bool unfiltered = false;
};

// One still WebP of `part` (ARGB32, its alpha kept) as `settings` say; empty when libwebp fails.
QByteArray EncodeStillAs(const QImage& part, const StillSettings& settings)
{
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        return {};
    }
    config.lossless = settings.lossless ? 1 : 0;
    config.quality = settings.quality;
    config.method = settings.method;
    config.exact = settings.exact ? 1 : 0;
    config.pass = settings.passes;
    if (settings.unfiltered) {
        config.autofilter = 0;
        config.filter_strength = 0;
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        return {};
    }
    const std::unique_ptr<WebPPicture, PictureFree> owned(&picture);
    picture.use_argb = 1;
    picture.width = part.width();
    picture.height = part.height();
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // a little-endian ARGB32 pixel lies in memory as blue, green, red and alpha
    bool good = WebPPictureImportBGRA(&picture, part.constBits(), static_cast<int>(part.bytesPerLine())) != 0;
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    good = good && WebPEncode(&config, &picture) != 0;
    QByteArray bytes =
        good ? QByteArray(reinterpret_cast<const char*>(writer.mem), static_cast<qsizetype>(writer.size))
             : QByteArray();
    WebPMemoryWriterClear(&writer);
    return bytes;
}

// The still as `encoding` asks, the smallest of a few encodings (the costliest is now and then
// larger): lossless at libwebp's default effort (method 4, quality 75) and with `smallest` also at
// its highest (method 6, quality 100); lossy at its quality with method 4 in one pass and in two
// (and with `smallest` method 6 in one and two), each with the loop filter and, unless `blended`,
// also without it. A blended lossy still is never filtered, as libwebp's animation encoder keeps
// it: the filter would smear the colours hidden under its transparent pixels into the ones shown.
// Empty when libwebp fails.
QByteArray EncodeStill(const QImage& part, const WebPEncoding& encoding, bool exact, bool blended)
{
    const bool lossless = !encoding.quality;
    StillSettings settings;
    settings.lossless = lossless;
    settings.quality = lossless ? 75.0f : static_cast<float>(*encoding.quality);
    settings.exact = exact;
    settings.unfiltered = !lossless && blended;
    QByteArray bytes = EncodeStillAs(part, settings);
    const auto keepSmaller = [&bytes, &part](const StillSettings& other) {
        if (bytes.isEmpty()) {
            return;
        }
        QByteArray still = EncodeStillAs(part, other);
        if (still.isEmpty() || still.size() < bytes.size()) {
            bytes = std::move(still);
        }
    };
    std::vector<StillSettings> others;
    if (lossless && encoding.smallest) {
        others.push_back({true, 100.0f, 6, exact, 1, false});
    }
    if (!lossless) {
        for (const int method : encoding.smallest ? std::vector<int>{4, 6} : std::vector<int>{4}) {
            for (const bool unfiltered : blended ? std::vector<bool>{true} : std::vector<bool>{false, true}) {
                for (const int passes : {1, 2}) {
                    const bool first = method == 4 && passes == 1 && unfiltered == settings.unfiltered;
                    if (!first) {
                        others.push_back({false, settings.quality, method, exact, passes, unfiltered});
                    }
                }
            }
        }
    }
    for (const StillSettings& other : others) {
        keepSmaller(other);
    }
    return bytes;
}

// The pixels of `rgb` (RGB32) in `rect`, opaque, as the ARGB32 a still is made of.
QImage OpaquePart(const QImage& rgb, const QRect& rect)
{
    // RGB32 read as ARGB32 is the same picture with every pixel opaque
    QImage part = rgb.copy(rect);
    part.reinterpretAsFormat(QImage::Format_ARGB32);
    return part;
}

// The rectangle of `now` with every pixel that `before` shows alike made transparent; nothing when
// no pixel is alike, where blending cannot gain.
std::optional<QImage> UnchangedTransparent(const QImage& before, const QImage& now, const QRect& rect)
{
    QImage part = now.copy(rect).convertToFormat(QImage::Format_ARGB32);
    bool any = false;
    for (int y = 0; y < rect.height(); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(rect.y() + y)) + rect.x();
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            if ((was[x] | 0xFF000000u) == (out[x] | 0xFF000000u)) {
                out[x] = 0;
                any = true;
            }
        }
    }
    return any ? std::optional<QImage>(part) : std::nullopt;
}

} // namespace

QRect ChangedRect(const QImage& before, const QImage& now)
{
    const QRect box = DifferingBox(before, now);
    if (box.isNull()) {
        return {0, 0, 1, 1};
    }
    return QRect(QPoint(box.left() & ~1, box.top() & ~1), box.bottomRight());
}

std::optional<WebPFrame> EncodeWebPFrame(const QImage& before, const QImage& now, const QRect& rect,
                                         const WebPEncoding& encoding)
{
    const QImage rgb = now.convertToFormat(QImage::Format_RGB32);
    WebPFrame frame{EncodeStill(OpaquePart(rgb, rect), encoding, true, false), rect, false};
    if (frame.still.isEmpty()) {
        return std::nullopt;
    }
    if (before.isNull()) {
        return frame;
    }
    const auto keepSmaller = [&frame](QByteArray still, const QRect& place, bool blend) {
        if (still.isEmpty()) {
            return false;
        }
        if (still.size() < frame.still.size()) {
            frame = {std::move(still), place, blend};
        }
        return true;
    };
    const std::optional<QImage> part =
        UnchangedTransparent(before.convertToFormat(QImage::Format_RGB32), rgb, rect);
    if (part && !keepSmaller(EncodeStill(*part, encoding, false, true), rect, true)) {
        return std::nullopt;
    }
    // a box of most of the picture now and then takes more bytes than the whole picture
    const qint64 area = static_cast<qint64>(rect.width()) * rect.height();
    const qint64 whole = static_cast<qint64>(rgb.width()) * rgb.height();
    if (rect != rgb.rect() && 4 * area >= 3 * whole &&
        !keepSmaller(EncodeStill(OpaquePart(rgb, rgb.rect()), encoding, true, false), rgb.rect(), false)) {
        return std::nullopt;
    }
    return frame;
}

QByteArray AssembleWebP(const std::vector<WebPFrame>& frames, const std::vector<int>& delays,
                        const QSize& size)
{
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
    if (!mux || delays.size() != frames.size()) {
        return {};
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        WebPMuxFrameInfo info{};
        info.bitstream.bytes = reinterpret_cast<const uint8_t*>(frames[k].still.constData());
        info.bitstream.size = static_cast<size_t>(frames[k].still.size());
        info.x_offset = frames[k].rect.x();
        info.y_offset = frames[k].rect.y();
        info.duration = delays[k] * 10; // hundredths to milliseconds
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = frames[k].blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
        if (WebPMuxPushFrame(mux.get(), &info, 1) != WEBP_MUX_OK) {
            return {};
        }
    }
    const WebPMuxAnimParams params{0xFFFFFFFFu, 0}; // white opaque background, loop for ever
    if (WebPMuxSetCanvasSize(mux.get(), size.width(), size.height()) != WEBP_MUX_OK ||
        WebPMuxSetAnimationParams(mux.get(), &params) != WEBP_MUX_OK) {
        return {};
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    QByteArray bytes;
    if (WebPMuxAssemble(mux.get(), &assembled) == WEBP_MUX_OK) {
        bytes = QByteArray(reinterpret_cast<const char*>(assembled.bytes),
                           static_cast<qsizetype>(assembled.size));
    }
    WebPDataClear(&assembled);
    return bytes;
}

} // namespace transfold
