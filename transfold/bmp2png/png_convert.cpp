// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/png_convert.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QImageWriter>

#include "transfold/bmp2png/bmp_input.h"
#include "transfold/core/frame_set_record.h"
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

namespace {

struct RecordUpdate {
    transfold::FrameSetRecord record;
    QString path; // where it goes
};

// The record that lists `target` beside the rest, when `bmpPath` is a frame its folder's record lists
// as still written and `target` is a file of the frames' naming in that folder (not a link): a later
// frame set then takes it away with the frame it was made from. Nothing otherwise.
std::optional<RecordUpdate> RecordWith(const QString& bmpPath, const QString& target,
                                       const transfold::FileStamp& stamp)
{
    const QString frame = transfold::AbsoluteName(bmpPath);
    const QString made = transfold::AbsoluteName(target);
    const QString folder = transfold::FolderOfName(frame);
    const QString name = made.mid(folder.size() + 1);
    if (transfold::FolderOfName(made) != folder || !transfold::IsFrameSetName(name)) {
        return std::nullopt;
    }
    const transfold::FollowedName place = transfold::FollowLinks(transfold::NativeName(folder));
    if (place.loop || !place.refusal.isEmpty()) {
        return std::nullopt;
    }
    transfold::FrameSetRecord record = transfold::FrameSetRecord::Read(place.path);
    struct stat info {};
    const bool link = ::lstat(transfold::NativeName(made).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    if (record.state() != transfold::FrameSetRecord::State::Read || link ||
        !record.stillAsWritten(place.path, frame.mid(folder.size() + 1))) {
        return std::nullopt;
    }
    record.put(name, stamp);
    return RecordUpdate{record, transfold::RecordPath(place.path)};
}

Status Unwritable(const transfold::Status& step)
{
    return Status{StatusCode::Unwritable, step.message()};
}

} // namespace

Status WriteConverted(const QString& bmpPath, const QString& target, const QByteArray& bytes)
{
    transfold::OutputFile file(target, bmpPath);
    transfold::Status step = file.open();
    step = step.ok() ? file.write(bytes) : step;
    step = step.ok() ? file.sync() : step;
    if (!step.ok()) {
        return Unwritable(step);
    }
    const std::optional<RecordUpdate> update =
        file.stamp() ? RecordWith(bmpPath, target, *file.stamp()) : std::nullopt;
    if (!update) {
        step = file.commit();
        return step.ok() ? Status() : Unwritable(step);
    }
    // the file and the record that lists it are put in place together, or neither
    transfold::OutputFile recordFile(update->path);
    if (step = transfold::WriteRecord(recordFile, update->record); !step.ok()) {
        return Unwritable(step);
    }
    transfold::OutputFile* const both[] = {&file, &recordFile};
    step = transfold::CommitTogether(both, {});
    return step.ok() ? Status() : Unwritable(step);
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
