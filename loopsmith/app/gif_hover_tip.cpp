// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_hover_tip.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "loopsmith/app/gif_animation.h"
#include "loopsmith/core/gif_layout.h"

namespace loopsmith {
namespace {

constexpr int kPictureSide = 128;
constexpr qsizetype kMostCached = 512; // files remembered before the cache starts over

QString Tr(const char* text)
{
    return QCoreApplication::translate("loopsmith::GifHoverTip", text);
}

// The first image as an inline PNG, scaled down to fit kPictureSide.
QString PictureHtml(const QImage& image)
{
    QImage shown = image;
    if (image.width() > kPictureSide || image.height() > kPictureSide) {
        shown = image.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shown.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(shown.width())
        .arg(shown.height());
}

// "W × H pixels, N colours" of the first image and the table it uses, from its descriptor.
QString SizeAndColors(std::span<const std::uint8_t> body, const GifLayout& layout)
{
    if (layout.images.empty() || body.size() < layout.images[0] + kDescriptorSize) {
        return {};
    }
    const std::uint8_t* descriptor = body.data() + layout.images[0];
    const int width = descriptor[5] | (descriptor[6] << 8);
    const int height = descriptor[7] | (descriptor[8] << 8);
    const std::uint8_t flags = descriptor[kDescriptorSize - 1];
    // the image's own table when its descriptor announces one, else the global table
    const std::size_t tableBytes =
        (flags & kColorTableFlag) != 0 ? ColorTableBytes(flags) : layout.globalTableBytes;
    return Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "%1 × %2 pixels, %3 colours"))
        .arg(width)
        .arg(height)
        .arg(tableBytes / 3);
}

QString Transparency(const GifLayout& layout)
{
    if (layout.transparentFlag && layout.transparentIndex) {
        return Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "transparent colour: index %1"))
            .arg(*layout.transparentIndex);
    }
    return Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "no transparent colour"));
}

} // namespace

QString DescribeGif(const QByteArray& bytes)
{
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    const Result<GifLayout> layout = ReadGifLayout(data);
    if (!layout.ok()) {
        return QStringLiteral("<i>%1</i>").arg(QString::fromStdString(layout.message).toHtmlEscaped());
    }
    QStringList lines;
    const DecodedAnimation first = DecodeAnimation(data, 1);
    lines << (first.ok() ? PictureHtml(first.frames.front().image)
                         : QStringLiteral("<i>%1</i>").arg(first.message.toHtmlEscaped()));
    lines << SizeAndColors(BodyOf(data, layout.value), layout.value).toHtmlEscaped()
          << Transparency(layout.value).toHtmlEscaped();
    if (layout.value.images.size() > 1) {
        lines << Tr(QT_TRANSLATE_NOOP("loopsmith::GifHoverTip", "%1 images; Make uses the first"))
                     .arg(layout.value.images.size())
                     .toHtmlEscaped();
    }
    return lines.join(QStringLiteral("<br>"));
}

QString GifHoverTip::tipFor(const QString& path, const QString& text)
{
    QString head = QStringLiteral("<qt><p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
    if (path.isEmpty()) {
        return head + QStringLiteral("</qt>");
    }
    head += QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(path.toHtmlEscaped());
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const auto cached = m_cache.constFind(path);
    if (cached != m_cache.constEnd() && cached->modified == modified && cached->size == info.size()) {
        return head + cached->html + QStringLiteral("</qt>");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // not kept: the file may yet appear or become readable
        return head + QStringLiteral("<i>%1</i></qt>").arg(file.errorString().toHtmlEscaped());
    }
    const QByteArray bytes = file.readAll();
    if (m_cache.size() >= kMostCached) {
        m_cache.clear();
    }
    Entry entry{modified, info.size(), DescribeGif(bytes)};
    m_cache.insert(path, entry);
    return head + entry.html + QStringLiteral("</qt>");
}

} // namespace loopsmith
