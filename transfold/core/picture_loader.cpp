// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture_loader.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace transfold {

namespace {

// Surfaces hold no alpha: a picture with transparency is shown over white.
Picture Opaque(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return Picture(image);
    }
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return Picture(opaque);
}

} // namespace

bool IsRefusedPictureName(const QString& path)
{
    return path.right(3).toLower() == QStringLiteral("gif");
}

Result<Picture> LoadPicture(const QString& path)
{
    if (IsRefusedPictureName(path)) {
        return Status{StatusCode::RefusedGif,
                      QStringLiteral("%1: GIF files are not taken as master pictures").arg(path)};
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return Status{StatusCode::Unreadable, QStringLiteral("%1: no such file").arg(path)};
    }
    if (!info.isFile()) {
        return Status{StatusCode::Unreadable, QStringLiteral("%1: not a file").arg(path)};
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && LooksLikeBmp(file.peek(2))) {
        file.close();
        const BmpDecoded bmp = ReadBmpFile(path);
        if (bmp.fault != BmpFault::None) {
            return Status{StatusCode::Unreadable, QStringLiteral("%1: %2").arg(path, bmp.cause)};
        }
        return Opaque(bmp.image);
    }
    file.close();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Qt's default of 128 MB refuses photos from about 32 megapixels on; a master only ever shows a
    // picture stretched, so anything a camera makes is welcome, and beyond that a clear refusal.
    reader.setAllocationLimit(kPictureMemoryLimitMb);
    const QSize size = reader.size(); // from the header, before decoding
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (size.isValid() &&
            static_cast<double>(size.width()) * size.height() * 4 > kPictureMemoryLimitMb * 1048576.0) {
            return Status{StatusCode::Unreadable,
                          QStringLiteral("%1: %2").arg(path, TooLargeCause(size.width(), size.height()))};
        }
        return Status{StatusCode::Unreadable,
                      QStringLiteral("%1: cannot read the picture (%2)").arg(path, reader.errorString())};
    }
    return Opaque(image);
}

} // namespace transfold
