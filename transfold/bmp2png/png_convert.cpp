// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/png_convert.h"

#include <QBuffer>
#include <QImageWriter>

#include "transfold/bmp2png/bmp_input.h"
#include "transfold/core/native_name.h"
#include "transfold/core/output_file.h"

namespace bmp2png {

namespace {

// libpng's own limit on a side (its PNG_USER_WIDTH_MAX and PNG_USER_HEIGHT_MAX), which Qt's PNG
// writer keeps: past it the encoder stops with no reason it passes on.
constexpr int kPngMaxSide = 1000000;

Status Failure(StatusCode code, const QString& file, const QString& cause)
{
    return {code, QStringLiteral("%1: %2").arg(file, cause)};
}

// The picture as the PNG writer takes it at 8 bits a channel. The decoder's own formats are written
// as they stand (RGB32 gives the same RGB file as RGB888 would), so that a large picture is not
// held twice.
QImage FullColor(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        return image;
    }
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                   : image.convertToFormat(QImage::Format_RGB888);
}

// The message names `bmpPath`, the file being converted, and the PNG that could not be written.
Status WritePng(const QString& bmpPath, const QString& pngPath, const QImage& image)
{
    // encoded whole in memory first, so that a failed write is always a failure of the file
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return Failure(StatusCode::Unwritable, bmpPath,
                       QStringLiteral("cannot write %1 (%2)").arg(pngPath, writer.errorString()));
    }
    return WriteConverted(bmpPath, pngPath, bytes);
}

} // namespace

Status WriteConverted(const QString& bmpPath, const QString& target, const QByteArray& bytes)
{
    const transfold::Status step = transfold::WriteWholeFile(target, bytes, bmpPath);
    if (!step.ok()) {
        return Status{StatusCode::Unwritable, step.message()};
    }
    return {};
}

QString WithSuffix(const QString& path, const QString& suffix)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1) {
        return path.left(dot) + suffix;
    }
    return path + suffix;
}

QString PngPathFor(const QString& bmpPath)
{
    return WithSuffix(bmpPath, QStringLiteral(".png"));
}

Result<Conversion> ConvertFile(const QString& bmpPath, bool palette8)
{
    const QString pngPath = PngPathFor(bmpPath);
    if (transfold::AbsoluteName(pngPath) == transfold::AbsoluteName(bmpPath)) {
        return Failure(StatusCode::SameName, bmpPath,
                       QStringLiteral("its PNG name is the file itself; left alone"));
    }
    const Result<QImage> read = ReadBmp(bmpPath);
    if (!read.ok()) {
        return read;
    }
    const QImage& bmp = read.value();
    if (bmp.width() > kPngMaxSide || bmp.height() > kPngMaxSide) {
        return Failure(
            StatusCode::Unsupported, bmpPath,
            QStringLiteral("a PNG is written with at most %1 pixels on a side, the picture has %2 x %3")
                .arg(kPngMaxSide)
                .arg(bmp.width())
                .arg(bmp.height()));
    }
    std::optional<QImage> out = palette8 ? ExactPalette(bmp) : std::nullopt;
    Conversion result;
    result.outputPath = pngPath;
    const QString size = QStringLiteral("%1x%2").arg(bmp.width()).arg(bmp.height());
    if (out) {
        result.description = QStringLiteral("%1, 8-bit palette, %2 colours").arg(size).arg(out->colorCount());
    } else {
        out = FullColor(bmp);
        result.description = QStringLiteral("%1, %2").arg(
            size, out->hasAlphaChannel() ? QStringLiteral("RGBA") : QStringLiteral("RGB"));
    }
    if (const Status written = WritePng(bmpPath, pngPath, *out); !written.ok()) {
        return written;
    }
    return result;
}

} // namespace bmp2png
