// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/animation_frames.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QStringList>

namespace loopsmith {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("loopsmith", text);
}

constexpr int kLimitSide = 4096; // kMaxDecodedPixels is its square

// Serves `first` and then `rest` as one run of bytes.
GifStream::Reader ReaderOver(std::span<const std::uint8_t> first, std::span<const std::uint8_t> rest)
{
    auto offset = std::make_shared<std::size_t>(0);
    return [first, rest, offset](std::uint8_t* buffer, int wanted) {
        int done = 0;
        while (done < wanted) {
            const bool inFirst = *offset < first.size();
            const std::span<const std::uint8_t> part =
                inFirst ? first.subspan(*offset)
                        : rest.subspan(std::min(*offset - first.size(), rest.size()));
            const std::size_t count = std::min(part.size(), static_cast<std::size_t>(wanted - done));
            if (count == 0) {
                break;
            }
            std::memcpy(buffer + done, part.data(), count);
            done += static_cast<int>(count);
            *offset += count;
        }
        return done;
    };
}

// The signature, the screen descriptor and the global table the descriptor's flags announce.
std::size_t HeadBytes(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kHeader = 13;
    if (bytes.size() < kHeader) {
        return bytes.size();
    }
    const std::uint8_t flags = bytes[10];
    const std::size_t table = (flags & 0x80) != 0 ? std::size_t(3) << ((flags & 0x07) + 1) : 0;
    return std::min(bytes.size(), kHeader + table);
}

qint64 Pixels(QSize size)
{
    return qint64(size.width()) * size.height();
}

QString ReasonIn(const QString& text, const GifStream& stream)
{
    const QString reason = stream.errorText();
    return reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')');
}

// "frame 3: 5000 × 5000 pixels, beyond the preview's limit of 4096 × 4096 pixels": the frame as
// named in messages and the size it needs.
QString FrameLimitText(const QString& frame, QSize size)
{
    return Tr(QT_TRANSLATE_NOOP("loopsmith",
                                "%1: %2 × %3 pixels, beyond the preview's limit of %4 × %4 pixels"))
        .arg(frame)
        .arg(size.width())
        .arg(size.height())
        .arg(kLimitSide);
}

} // namespace

AnimationFrames::AnimationFrames(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                 std::vector<QString> names)
    : m_bytes(std::move(bytes)),
      m_names(std::move(names))
{
    scan();
}

QString AnimationFrames::label(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_names.size()) {
        return m_names[static_cast<std::size_t>(index)];
    }
    return Tr(QT_TRANSLATE_NOOP("loopsmith", "frame %1")).arg(index + 1);
}

void AnimationFrames::scan()
{
    const std::span<const std::uint8_t> all(*m_bytes);
    m_headBytes = HeadBytes(all);
    GifStream stream(ReaderOver(all, {}));
    if (!stream.isOpen()) {
        m_fault = AnimationFault::NotGif;
        m_message = ReasonIn(describe(m_fault), stream);
        return;
    }
    QStringList faults;
    if (readImages(stream, faults)) {
        makeCanvas(stream.screen(), faults);
    }
}

// Every image's descriptor and control, without decoding; false (with the fault set) when there
// is none to show.
bool AnimationFrames::readImages(GifStream& stream, QStringList& faults)
{
    while (stream.nextImage()) {
        ScannedImage image{stream.imageStart(), stream.imageRect(), stream.control(), {}, false};
        if (Pixels(image.rect.size()) > kMaxDecodedPixels) {
            image.skipped = true;
            image.fault = FrameLimitText(label(count()), image.rect.size());
        }
        if (!stream.skipImage()) {
            break;
        }
        if (image.skipped) {
            faults << image.fault;
        }
        m_images.push_back(image);
    }
    if (stream.error() != 0) {
        // what lies after the damage is not known; the whole images before it still play
        const QString damaged = ReasonIn(describe(AnimationFault::Damaged), stream);
        if (m_images.empty()) {
            m_fault = AnimationFault::Damaged;
            m_message = damaged;
            return false;
        }
        faults << Tr(QT_TRANSLATE_NOOP("loopsmith", "after %1: %2")).arg(label(count() - 1), damaged);
    }
    if (m_images.empty()) {
        m_fault = AnimationFault::NoImage;
        m_message = describe(m_fault);
        return false;
    }
    return true;
}

// The canvas of the screen's size (the first image's reach when the screen is empty), or of what
// the frames within the limit reach when the screen is beyond it.
void AnimationFrames::makeCanvas(QSize size, QStringList& faults)
{
    if (size.isEmpty()) {
        const QRect first = m_images.front().rect;
        size = {std::max(first.left() + first.width(), 1), std::max(first.top() + first.height(), 1)};
    }
    const QSize screen = size;
    if (Pixels(size) <= kMaxDecodedPixels || fitCanvas(size, faults)) {
        m_canvas = TransparentCanvas(size);
    }
    if (m_canvas.isNull()) {
        m_fault = AnimationFault::TooLarge;
        m_message = describe(m_fault) + QStringLiteral(": ") +
                    Tr(QT_TRANSLATE_NOOP("loopsmith", "the animation is %1 × %2 pixels, beyond the preview's "
                                                      "limit of %3 × %3 pixels"))
                        .arg(screen.width())
                        .arg(screen.height())
                        .arg(kLimitSide);
        m_images.clear();
        return;
    }
    m_message = faults.join(QLatin1Char('\n'));
}

// A screen beyond the limit (grown, say, to hold one huge frame) still shows the frames that lie
// within the limit from its top-left corner: the canvas is cut to what they reach, and each frame
// reaching beyond is left out with a line in `faults`. False when no such canvas holds any frame.
bool AnimationFrames::fitCanvas(QSize& size, QStringList& faults)
{
    QSize reach(0, 0);
    QStringList beyond;
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        ScannedImage& image = m_images[i];
        const QSize extent(std::min(image.rect.left() + image.rect.width(), size.width()),
                           std::min(image.rect.top() + image.rect.height(), size.height()));
        if (image.skipped || Pixels(extent) > kMaxDecodedPixels) {
            if (!image.skipped) {
                image.skipped = true;
                image.fault = FrameLimitText(label(static_cast<int>(i)), extent);
                beyond << image.fault;
            }
            continue;
        }
        reach = reach.expandedTo(extent);
    }
    if (reach.isEmpty() || Pixels(reach) > kMaxDecodedPixels) {
        return false;
    }
    size = reach;
    m_cropped = true;
    faults << beyond;
    return true;
}

QImage AnimationFrames::frame(int index)
{
    if (index < 0 || index >= count()) {
        return {};
    }
    if (const auto cached = m_cache.find(index); cached != m_cache.end()) {
        touch(index);
        return cached->second.image;
    }
    composeUpTo(index);
    if (m_images[static_cast<std::size_t>(index)].skipped) {
        return {};
    }
    // the working canvas changes with the next frame; the cache keeps a copy of its own
    const QImage shown = m_canvas.copy();
    remember(index, shown);
    return shown;
}

void AnimationFrames::composeUpTo(int index)
{
    startFrom(index);
    while (m_canvasFrame < index) {
        if (m_canvasFrame >= 0) {
            dispose(m_canvasFrame);
        }
        ++m_canvasFrame;
        paint(m_canvasFrame);
    }
}

// The latest of the working canvas and the cached frames before `index` (one whose disposal
// needs the canvas before it cannot serve); else the start, a transparent canvas.
void AnimationFrames::startFrom(int index)
{
    int best = m_canvasFrame < index ? m_canvasFrame : -1;
    bool fromCache = false;
    for (const auto& [cachedIndex, cached] : m_cache) {
        if (cachedIndex < index && cachedIndex > best &&
            m_images[static_cast<std::size_t>(cachedIndex)].control.disposal != 3) {
            best = cachedIndex;
            fromCache = true;
        }
    }
    if (fromCache) {
        m_canvas = m_cache[best].image.copy();
        m_before = QImage();
        m_canvasFrame = best;
    } else if (best < 0) {
        m_canvas.fill(Qt::transparent);
        m_canvasFrame = -1;
    }
}

void AnimationFrames::paint(int index)
{
    ScannedImage& image = m_images[static_cast<std::size_t>(index)];
    // disposal 3 puts back the canvas as it was before this frame
    m_before = image.control.disposal == 3 ? m_canvas.copy() : QImage();
    if (image.skipped) {
        return;
    }
    const std::span<const std::uint8_t> all(*m_bytes);
    GifStream stream(ReaderOver(all.first(m_headBytes), all.subspan(static_cast<std::size_t>(image.offset))));
    if (!stream.isOpen() || !stream.nextImage()) {
        noteFault(index, ReasonIn(describe(AnimationFault::Damaged), stream));
        return;
    }
    // the stream starts at the separator, so the control is the one the scan found
    stream.setControl(image.control);
    if (!stream.paintImage(m_canvas)) {
        noteFault(index, ReasonIn(describe(AnimationFault::Damaged), stream));
    }
}

void AnimationFrames::dispose(int index)
{
    const ScannedImage& image = m_images[static_cast<std::size_t>(index)];
    if (image.control.disposal == 2) {
        // browsers give the frame's area back to the page behind the animation, not to the
        // screen's background colour
        const QRect area = image.rect & m_canvas.rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
            std::fill(line + area.left(), line + area.right() + 1, qRgba(0, 0, 0, 0));
        }
    } else if (image.control.disposal == 3 && !m_before.isNull()) {
        m_canvas = m_before;
        m_before = QImage();
    }
}

void AnimationFrames::noteFault(int index, const QString& text)
{
    QString& fault = m_images[static_cast<std::size_t>(index)].fault;
    if (!fault.isEmpty()) {
        return;
    }
    // the rows decoded before the damage stay painted, as a browser shows them
    fault = label(index) + QStringLiteral(": ") + text;
    m_message += (m_message.isEmpty() ? QString() : QStringLiteral("\n")) + fault;
}

void AnimationFrames::remember(int index, const QImage& image)
{
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    while (!m_uses.empty() && m_cachedBytes + bytes > m_cacheBudget) {
        const int oldest = m_uses.back();
        m_uses.pop_back();
        m_cachedBytes -= static_cast<std::size_t>(m_cache[oldest].image.sizeInBytes());
        m_cache.erase(oldest);
    }
    m_uses.push_front(index);
    m_cache[index] = {image, m_uses.begin()};
    m_cachedBytes += bytes;
}

void AnimationFrames::touch(int index)
{
    Cached& cached = m_cache[index];
    m_uses.splice(m_uses.begin(), m_uses, cached.use);
}

} // namespace loopsmith
