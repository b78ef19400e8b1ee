// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_stream.h"

#include <algorithm>

#include <webp/encode.h>

#include "transfold/core/differing_box.h"
#include "transfold/core/optimized_gif.h"
#include "transfold/core/webp_frames.h"

namespace transfold {

namespace {

// Encodes an animation while its pictures arrive, running several encodings at once and collecting
// their results in a fixed order. Each add() checks the picture and starts background work in a
// queue; when the queue is full, the oldest result is taken first, which bounds the work in
// flight. GIF results go straight to a writer, while WebP frames wait in slots by timeline
// position until finish() joins equal neighbours and assembles them. Pictures must be added in
// order and in the announced number before finish(). The first failure is kept and ends the
// encoding.
constexpr int kWebPMaxSide = WEBP_MAX_DIMENSION;

Status GifFailure()
{
    return {StatusCode::Unwritable, QStringLiteral("cannot encode the GIF")};
}

Status WebPFailure()
{
    return {StatusCode::Unwritable, QStringLiteral("cannot encode the WebP animation")};
}

} // namespace

// The timeline is built from the members, not the parameters, as options has been moved from by
// then. This relies on m_pictures and m_options being declared before m_timeline.
AnimationStream::AnimationStream(AnimationFormat format, int pictures, AnimationOptions options)
    : m_format(format),
      m_pictures(std::max(pictures, 0)),
      m_options(std::move(options)),
      m_timeline(AnimationTimeline(m_pictures, m_options)),
      m_workers(static_cast<std::size_t>(GifWorkerCount()))
{
    if (m_format == AnimationFormat::Gif) {
        m_gif = std::make_unique<OptimizedGif>(m_timeline, m_pictures, m_options.smallest, m_workers);
    }
    // One slot per timeline frame rather than per picture, because a bounce shows most pictures
    // twice and its way back is filled from the end.
    m_frames.resize(m_format == AnimationFormat::WebP ? m_timeline.size() : 0);
    m_equalToBefore.resize(static_cast<std::size_t>(m_pictures), false);
}

AnimationStream::~AnimationStream() = default;

// Failures found by check(), the take functions and finish() all pass through here, so testing
// m_failed first is enough for add() and finish() to repeat the same one.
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
    // m_first is set only by the first accepted picture, so there is no size to compare with
    // before that.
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
    // get() blocks until this picture is done. Taking strictly from the front gives the writer the
    // pictures in order, even when a later one finished sooner.
    const std::optional<GifIndexedFrame> frame = m_indexing.front().get();
    m_indexing.pop_front();
    if (!frame) {
        return fail({StatusCode::Unwritable, QStringLiteral("cannot choose the GIF's colours")});
    }
    if (!m_gif->add(*frame)) {
        return fail(GifFailure());
    }
    return {};
}

// The oldest still being encoded takes its place among the frames.
Status AnimationStream::takeWebP()
{
    WebPJob job = std::move(m_encoding.front());
    m_encoding.pop_front();
    std::optional<WebPFrame> frame = job.frame.get();
    if (!frame) {
        return fail(WebPFailure());
    }
    m_frames[job.position] = std::move(*frame);
    return {};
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
        // Making room before starting another keeps at most m_workers pictures in the queue.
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
    struct Step {
        QImage before;
        QImage now;
        std::size_t position;
    };
    std::vector<Step> steps{{m_previous, image, static_cast<std::size_t>(k)}};
    // The first picture has nothing before it and is encoded whole. For later ones the same
    // rectangle serves both steps, as the two directions differ in the same pixels.
    const QRect rect = k == 0 ? image.rect() : ChangedRect(m_previous, image);
    m_equalToBefore[static_cast<std::size_t>(k)] = k > 0 && DifferingBox(m_previous, image).isNull();
    // Finds where picture k - 1 plays again on the way back. With 4 pictures the timeline is 0 1 2
    // 3 2 1: k = 3 gives position 4, which shows picture 2, and k = 2 gives position 5, which
    // shows picture 1. Without a bounce the position is past the timeline's end, and k = 1 is left
    // out because picture 0 is not repeated.
    const std::size_t back = 2 * static_cast<std::size_t>(m_pictures) - 1 - static_cast<std::size_t>(k);
    if (k >= 2 && back < m_timeline.size() && m_timeline[back].picture == k - 1) {
        steps.push_back({image, m_previous, back});
    }
    const WebPEncoding encoding{m_options.quality, m_options.smallest};
    for (const Step& step : steps) {
        while (m_encoding.size() >= m_workers) {
            if (Status taken = takeWebP(); !taken.ok()) {
                return taken;
            }
        }
        // std::async copies its arguments, so the thread does not depend on steps, which is gone
        // when add() returns.
        m_encoding.push_back(
            {std::async(std::launch::async, EncodeWebPFrame, step.before, step.now, rect, encoding),
             step.position});
    }
    // Replaced only now, since the steps above still needed picture k - 1.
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
        while (!m_indexing.empty()) {
            if (Status taken = takeGif(); !taken.ok()) {
                return taken;
            }
        }
        QByteArray bytes = m_gif->finish();
        return bytes.isEmpty() ? Result<QByteArray>(fail(GifFailure()))
                               : Result<QByteArray>(std::move(bytes));
    }
    // All slots must be filled before frames are moved out of them below.
    while (!m_encoding.empty()) {
        if (Status taken = takeWebP(); !taken.ok()) {
            return taken;
        }
    }
    std::vector<WebPFrame> frames;
    std::vector<int> delays;
    // A joined frame's encoding is dropped and only its delay kept. The frame after it still fits,
    // because it was encoded over a picture with the same pixels as the one that stays on show.
    for (const StoredFrame& stored : MergeEqualNeighbours(m_timeline, m_equalToBefore)) {
        frames.push_back(std::move(m_frames[stored.position]));
        delays.push_back(stored.delay);
    }
    m_frames.clear();
    QByteArray bytes = AssembleWebP(frames, delays, m_first.size());
    // Empty bytes are the assembler's sign of failure, which is recorded so that later calls give
    // it again.
    return bytes.isEmpty() ? Result<QByteArray>(fail(WebPFailure())) : Result<QByteArray>(std::move(bytes));
}

} // namespace transfold
