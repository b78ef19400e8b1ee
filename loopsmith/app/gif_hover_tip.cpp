// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_hover_tip.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QToolTip>

#include "loopsmith/app/gif_animation.h"
#include "loopsmith/app/gif_stream.h"
#include "loopsmith/app/window_file_reader.h"

namespace loopsmith {

// Where a reading thread hands its result back: to the tip while it lives, else nowhere.
struct HoverMailbox {
    std::mutex mutex;
    GifHoverTip* owner = nullptr;
};

struct GifHoverTip::Pending {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool keep = true; // false: the file could not be opened, and may yet become readable
    QString html;
    QString shownTip; // the "being read" tip given out for it
};

namespace {

constexpr int kPictureSide = 128;
constexpr qsizetype kMostCached = 512; // files remembered before the cache starts over
// How long a hover waits for the file before it says the file is being read.
constexpr std::chrono::milliseconds kWait(60);
// The most of a file a tip reads: its head and a first image of 4096 x 4096 pixels fit with
// room to spare.
constexpr std::uint64_t kMostRead = std::uint64_t(64) << 20;

// The context here must equal the one in the QT_TRANSLATE_NOOP marks, or the translated text is
// not found.
QString Tr(const char* text)
{
    return QCoreApplication::translate("loopsmith::GifHoverTip", text);
}

QString Italic(const QString& text)
{
    return QStringLiteral("<i>%1</i>").arg(text.toHtmlEscaped());
}

// The first image as an inline PNG, scaled down to fit kPictureSide.
QString PictureHtml(const QImage& image)
{
    QImage shown = image;
    if (image.width() > kPictureSide || image.height() > kPictureSide) {
        // The longer side becomes 128 and the other follows: 512 x 256 is shown as 128 x 64.
        shown = image.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shown.save(&buffer, "PNG");
    // Base64 text holds no percent sign, so the later arg calls cannot replace anything inside the
    // picture data.
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(shown.width())
        .arg(shown.height());
}

QString Transparency(const ImageControl& control)
{
    if (control.transparentIndex >= 0) {
        return Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "transparent colour: index %1"))
            .arg(control.transparentIndex);
    }
    return Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "no transparent colour"));
}

QString Damaged(const GifStream& stream)
{
    const QString reason = stream.errorText();
    return Italic(describe(AnimationFault::Damaged) +
                  (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
}

// The picture of the first image over a canvas of the screen's size (the image's own reach when
// the screen is empty), or why there is none; the stream stands at that image.
QString FirstPicture(GifStream& stream)
{
    const QRect place = stream.imageRect();
    QSize canvasSize = stream.screen();
    if (canvasSize.isEmpty()) {
        canvasSize = {std::max(place.left() + place.width(), 1), std::max(place.top() + place.height(), 1)};
    }
    const auto pixels = [](QSize size) { return qint64(size.width()) * size.height(); };
    if (pixels(place.size()) > kMaxDecodedPixels || pixels(canvasSize) > kMaxDecodedPixels) {
        const QSize large = pixels(place.size()) > kMaxDecodedPixels ? place.size() : canvasSize;
        return Italic(Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip",
                                           "%1 × %2 pixels: beyond the 4096 × 4096 pixels a hover picture "
                                           "may hold"))
                          .arg(large.width())
                          .arg(large.height()));
    }
    QImage canvas = TransparentCanvas(canvasSize);
    if (canvas.isNull() || !stream.paintImage(canvas)) {
        return Damaged(stream);
    }
    return PictureHtml(canvas);
}

// The tip's part after the element's text for the GIF that `read` gives: at most its head, its
// first image and the head of a second.
QString Describe(const GifStream::Reader& read)
{
    GifStream stream(read);
    if (!stream.isOpen() && stream.notGif()) {
        return Italic(describe(AnimationFault::NotGif));
    }
    if (!stream.isOpen() || !stream.nextImage()) {
        return stream.error() != 0 ? Damaged(stream) : Italic(describe(AnimationFault::NoImage));
    }
    const QRect place = stream.imageRect();
    const int colors = stream.colorCount();
    const ImageControl control = stream.lastControl();
    QStringList lines;
    const QString picture = FirstPicture(stream);
    const bool decoded = picture.startsWith(QStringLiteral("<img"));
    lines << picture
          << Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "%1 × %2 pixels, %3 colours"))
                 .arg(place.width())
                 .arg(place.height())
                 .arg(colors)
                 .toHtmlEscaped()
          << Transparency(control).toHtmlEscaped();
    // only the descriptor of a second image is read, to say that there is one
    if (decoded && stream.nextImage()) {
        lines << Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "more than one image; Make uses the first"))
                     .toHtmlEscaped();
    }
    return lines.join(QStringLiteral("<br>"));
}

QString Head(const QString& text)
{
    return QStringLiteral("<qt><p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

GifHoverTip::GifHoverTip(QObject* parent) : QObject(parent), m_mailbox(std::make_shared<HoverMailbox>())
{
    m_mailbox->owner = this;
    m_reader.setMaxThreadCount(1);
}

GifHoverTip::~GifHoverTip()
{
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->owner = nullptr;
}

QString GifHoverTip::tipFor(const QString& path, const QString& text)
{
    QString head = Head(text);
    if (path.isEmpty()) {
        return head + QStringLiteral("</qt>");
    }
    head += QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(path.toHtmlEscaped());
    const QFileInfo info(path);
    const auto cached = m_cache.constFind(path);
    if (cached != m_cache.constEnd() && cached->modified == info.lastModified() &&
        cached->size == info.size()) {
        return head + cached->html + QStringLiteral("</qt>");
    }
    std::shared_ptr<Pending> pending = m_pending.value(path);
    if (!pending) {
        pending = startReading(path);
    }
    std::unique_lock lock(pending->mutex);
    if (pending->doneChanged.wait_for(lock, kWait, [&pending] { return pending->done; })) {
        lock.unlock();
        return head + take(path, pending) + QStringLiteral("</qt>");
    }
    pending->shownTip = head + Italic(Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "reading the file…"))) +
                        QStringLiteral("</qt>");
    return pending->shownTip;
}

std::shared_ptr<GifHoverTip::Pending> GifHoverTip::startReading(const QString& path)
{
    auto pending = std::make_shared<Pending>();
    m_pending.insert(path, pending);
    m_reader.start([pending, path, mailbox = m_mailbox] {
        const OpenedFile opened = OpenRegularFile(path);
        const QString html =
            opened.ok() ? Describe(LimitedReader(opened.fd.get(), kMostRead)) : Italic(opened.error);
        {
            const std::lock_guard lock(pending->mutex);
            pending->html = html;
            pending->keep = opened.ok();
            pending->done = true;
        }
        pending->doneChanged.notify_all();
        const std::lock_guard lock(mailbox->mutex);
        if (mailbox->owner != nullptr) {
            GifHoverTip* owner = mailbox->owner;
            QMetaObject::invokeMethod(
                owner, [owner, path, pending] { owner->finished(path, pending); }, Qt::QueuedConnection);
        }
    });
    return pending;
}

QString GifHoverTip::take(const QString& path, const std::shared_ptr<Pending>& pending)
{
    m_pending.remove(path);
    if (pending->keep) {
        if (m_cache.size() >= kMostCached) {
            m_cache.clear();
        }
        const QFileInfo info(path);
        m_cache.insert(path, Entry{info.lastModified(), info.size(), pending->html});
    }
    return pending->html;
}

void GifHoverTip::finished(const QString& path, const std::shared_ptr<Pending>& pending)
{
    if (m_pending.value(path) != pending) {
        return; // a hover has taken it already
    }
    QString shownTip;
    {
        const std::lock_guard lock(pending->mutex);
        shownTip = pending->shownTip;
    }
    const QString html = take(path, pending);
    if (!shownTip.isEmpty() && QToolTip::isVisible() && QToolTip::text() == shownTip) {
        const QString head = shownTip.left(shownTip.indexOf(QStringLiteral("</p>")) + 4);
        QToolTip::showText(QCursor::pos(), head + html + QStringLiteral("</qt>"));
    }
    emit tipReady(path);
}

} // namespace loopsmith
