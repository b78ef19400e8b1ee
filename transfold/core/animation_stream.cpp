// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_stream.h"

#include <algorithm>

#include <webp/encode.h>
#include <webp/mux.h>

#include "transfold/core/gif_writer.h"

namespace transfold {

namespace {

// Encodes an animation while its pictures arrive. add() checks each picture and hands it to an
// asynchronous job; GIF jobs wait in m_indexing and WebP jobs in m_encoding, and when a queue is
// full its oldest job is collected first. GIF frames then pass to the GIF writer in order, while
// WebP stills are stored by timeline position until finish() drains the queue and builds the
// container. The first failure is kept in m_failed, and later calls return it.
constexpr int kWebPMaxSide = WEBP_MAX_DIMENSION;

// The part of `now` that differs from `before`, its corner moved to even coordinates as a WebP
// frame's offset must be; a 1 x 1 corner when nothing differs, so that an equal frame is still a
// frame of its own. The same both ways round.
QRect ChangedRect(const QImage& before, const QImage& now)
{
    // The bounds start inside out, so the first differing pixel sets all four, and right is still
    // -1 if there was none. The images must be of equal size with 32-bit pixels, as `before` is
    // read by the width and height of `now`.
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
    // Only the corner has to be even: a change over columns 5 to 9 becomes 4 to 9, six wide, and
    // the unchanged column 4 is simply drawn again.
    left &= ~1;
    top &= ~1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// One still WebP of the part `rect` of `image`; empty when libwebp fails.
QByteArray EncodeWebPStill(const QImage& image, const QRect& rect, const std::optional<int>& quality)
{
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        return {};
    }
    config.lossless = quality ? 0 : 1;
    // For lossless encoding libwebp reads this number as effort, not as loss, so 75 costs no pixel
    // its exact value.
    config.quality = quality ? static_cast<float>(*quality) : 75.0f;
    config.exact = 1;
    const QImage part = image.copy(rect).convertToFormat(QImage::Format_RGB32);
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
        return {};
    }
    // Set before the import, which fills the ARGB buffer instead of YUV planes when this is on;
    // going through YUV would lose colour even in a lossless file.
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
    // The bytes are copied out here because the writer's buffer is freed below, on success and
    // failure alike.
    QByteArray bytes =
        good ? QByteArray(reinterpret_cast<const char*>(writer.mem), static_cast<qsizetype>(writer.size))
             : QByteArray();
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// The stills in libwebp's animation container: each drawn over the one before without blending
// (the pixels of its rectangle replace the canvas's), none disposed.
QByteArray AssembleWebP(const std::vector<QByteArray>& stills, const std::vector<QRect>& rects,
                        const std::vector<AnimationFrame>& timeline, const QSize& size)
{
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
    if (!mux) {
        return {};
    }
    for (std::size_t k = 0; k < stills.size(); ++k) {
        WebPMuxFrameInfo info{};
        info.bitstream.bytes = reinterpret_cast<const uint8_t*>(stills[k].constData());
        info.bitstream.size = static_cast<size_t>(stills[k].size());
        info.x_offset = rects[k].x();
        info.y_offset = rects[k].y();
        // The longest delay, 65535, becomes 655350, well inside the 24 bits of a WebP frame's
        // duration.
        info.duration = timeline[k].delay * 10; // hundredths to milliseconds
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_NO_BLEND;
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
        // The assembled buffer belongs to libwebp's allocator, so its bytes are copied before
        // WebPDataClear frees it.
        bytes = QByteArray(reinterpret_cast<const char*>(assembled.bytes),
                           static_cast<qsizetype>(assembled.size));
    }
    WebPDataClear(&assembled);
    return bytes;
}

Status GifFailure()
{
    return {StatusCode::Unwritable, QStringLiteral("cannot encode the GIF")};
}

Status WebPFailure()
{
    return {StatusCode::Unwritable, QStringLiteral("cannot encode the WebP animation")};
}

} // namespace

// m_timeline is built from m_pictures and m_options, so those must stay declared before it in the
// class. A negative count becomes 0, which finish() reports as no frames.
AnimationStream::AnimationStream(AnimationFormat format, int pictures, AnimationOptions options)
    : m_format(format),
      m_pictures(std::max(pictures, 0)),
      m_options(std::move(options)),
      m_timeline(AnimationTimeline(m_pictures, m_options)),
      m_workers(static_cast<std::size_t>(GifWorkerCount()))
{
    if (m_format == AnimationFormat::Gif) {
        m_gif = std::make_unique<GifWriter>(true);
    }
    // One slot for each timeline entry, the way back of a bounce included, so takeWebP can store a
    // still by its position in whatever order the jobs were queued.
    m_stills.resize(m_format == AnimationFormat::WebP ? m_timeline.size() : 0);
    m_rects.resize(m_stills.size());
}

// Defined here, where GifWriter is a complete type, as the unique_ptr needs to destroy it.
AnimationStream::~AnimationStream() = default;

Status AnimationStream::fail(Status status)
{
    m_failed = std::move(status);
    m_indexing.clear(); // each waits for its thread
    m_encoding.clear();
    m_previous = QImage();
    return m_failed;
}

Status AnimationStream::check(const Picture& picture) const
{
    if (m_added >= m_pictures) {
        return {StatusCode::NothingToSave,
                QStringLiteral("the animation has %1 pictures; no more are taken").arg(m_pictures)};
    }
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return {StatusCode::NothingToSave, QStringLiteral("a frame is an empty picture")};
    }
    if (m_options.quality && (*m_options.quality < 0 || *m_options.quality > 100)) {
        return {StatusCode::BadArgument,
                QStringLiteral("the quality must be from 0 to 100, not %1").arg(*m_options.quality)};
    }
    if (m_added > 0 && picture.image().size() != m_first.size()) {
        return {StatusCode::BadArgument, QStringLiteral("the frames are not all of one size")};
    }
    const bool gif = m_format == AnimationFormat::Gif;
    const int maxSide = gif ? kGifMaxSide : kWebPMaxSide;
    if (picture.width() > maxSide || picture.height() > maxSide) {
        return {StatusCode::BadArgument,
                QStringLiteral("a %1 holds at most %2 x %2 pixels, the frames have %3 x %4")
                    .arg(gif ? QStringLiteral("GIF") : QStringLiteral("WebP"))
                    .arg(maxSide)
                    .arg(picture.width())
                    .arg(picture.height())};
    }
    return {};
}

// The oldest picture being indexed goes to the GIF writer.
Status AnimationStream::takeGif()
{
    // get() blocks until the oldest picture is done, so frames reach the writer in picture order
    // even if a later one finished sooner.
    const std::optional<GifIndexedFrame> frame = m_indexing.front().get();
    m_indexing.pop_front();
    if (!frame) {
        return fail({StatusCode::Unwritable, QStringLiteral("cannot choose the GIF's colours")});
    }
    // m_written serves as the timeline index because the first m_pictures entries show pictures 0,
    // 1, 2 and so on, with or without bounce.
    if (!m_gif->add(*frame, m_timeline[static_cast<std::size_t>(m_written)].delay)) {
        return fail(GifFailure());
    }
    ++m_written;
    return {};
}

// The oldest still being encoded takes its place among the frames.
Status AnimationStream::takeWebP()
{
    WebPJob job = std::move(m_encoding.front());
    m_encoding.pop_front();
    m_stills[job.position] = job.bitstream.get();
    // An empty still is how EncodeWebPStill reports failure.
    return m_stills[job.position].isEmpty() ? fail(WebPFailure()) : Status();
}

Status AnimationStream::add(const Picture& picture)
{
    if (!m_failed.ok()) {
        return m_failed;
    }
    if (Status checked = check(picture); !checked.ok()) {
        return fail(checked);
    }
    const QImage image = picture.image();
    const int k = m_added++;
    if (k == 0) {
        m_first = image;
    }
    if (m_format == AnimationFormat::Gif) {
        // Collects the oldest results until there is room, which bounds the running jobs and the
        // images they hold; an earlier picture's failure can therefore surface here.
        while (m_indexing.size() >= m_workers) {
            if (Status taken = takeGif(); !taken.ok()) {
                return taken;
            }
        }
        m_indexing.push_back(IndexForGifAsync(image));
        return {};
    }
    // the way there: picture k over picture k - 1; on a bounce's way back picture k - 1 follows
    // picture k, over the same changed part
    struct Still {
        QImage image;
        std::size_t position;
    };
    std::vector<Still> stills{{image, static_cast<std::size_t>(k)}};
    // The first picture covers the whole canvas, so that the loop's restart replaces whatever the
    // last frame left; later ones hold only the changed part.
    const QRect rect = k == 0 ? image.rect() : ChangedRect(m_previous, image);
    // The timeline place of picture k - 1 on the way back. With 4 pictures the order is 0 1 2 3 2
    // 1: k = 3 gives 4, showing picture 2, and k = 2 gives 5, showing picture 1. Without bounce
    // the place lies past the timeline's end; k = 1 would need picture 0, which the loop's restart
    // shows.
    const std::size_t back = 2 * static_cast<std::size_t>(m_pictures) - 1 - static_cast<std::size_t>(k);
    if (k >= 2 && back < m_timeline.size() && m_timeline[back].picture == k - 1) {
        stills.push_back({m_previous, back});
    }
    for (const Still& still : stills) {
        while (m_encoding.size() >= m_workers) {
            if (Status taken = takeWebP(); !taken.ok()) {
                return taken;
            }
        }
        m_rects[still.position] = rect;
        // The job gets its own copies of the arguments, and QImage shares its pixels by reference
        // count, so m_previous may move on while it runs.
        m_encoding.push_back(
            {std::async(std::launch::async, EncodeWebPStill, still.image, rect, m_options.quality),
             still.position});
    }
    m_previous = image;
    return {};
}

Result<QByteArray> AnimationStream::finish()
{
    if (!m_failed.ok()) {
        return m_failed;
    }
    if (m_pictures == 0 || m_added < m_pictures) {
        return fail({StatusCode::NothingToSave,
                     m_pictures == 0
                         ? QStringLiteral("there are no frames to export")
                         : QStringLiteral("%1 of %2 pictures were given").arg(m_added).arg(m_pictures)});
    }
    if (m_format == AnimationFormat::Gif) {
        // The way back below refers to pictures by number, so every one must have reached the
        // writer first.
        while (!m_indexing.empty()) {
            if (Status taken = takeGif(); !taken.ok()) {
                return taken;
            }
        }
        // a bounce's way back shows pictures already encoded
        for (std::size_t k = static_cast<std::size_t>(m_pictures); k < m_timeline.size(); ++k) {
            if (!m_gif->repeat(m_timeline[k].picture, m_timeline[k].delay)) {
                return fail(GifFailure());
            }
        }
        QByteArray bytes = m_gif->finish();
        return bytes.isEmpty() ? Result<QByteArray>(fail(GifFailure()))
                               : Result<QByteArray>(std::move(bytes));
    }
    while (!m_encoding.empty()) {
        if (Status taken = takeWebP(); !taken.ok()) {
            return taken;
        }
    }
    QByteArray bytes = AssembleWebP(m_stills, m_rects, m_timeline, m_first.size());
    m_stills.clear();
    return bytes.isEmpty() ? Result<QByteArray>(fail(WebPFailure())) : Result<QByteArray>(std::move(bytes));
}

} // namespace transfold
