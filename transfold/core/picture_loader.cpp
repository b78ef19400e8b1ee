#include "picture_loader.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace transfold {

bool IsRefusedPictureName(const QString& path) { return path.right(3).toLower() == QStringLiteral("gif"); }

LoadResult LoadPicture(const QString& path)
{
    if (IsRefusedPictureName(path)) {
        return {Picture(), QStringLiteral("%1: GIF files are not taken as master pictures").arg(path)};
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return {Picture(), QStringLiteral("%1: no such file").arg(path)};
    }
    if (!info.isFile()) {
        return {Picture(), QStringLiteral("%1: not a file").arg(path)};
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return {Picture(), QStringLiteral("%1: cannot read the picture (%2)").arg(path, reader.errorString())};
    }
    if (!image.hasAlphaChannel()) {
        return {Picture(image), QString()};
    }
    // Surfaces hold no alpha: a picture with transparency is shown over white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return {Picture(opaque), QString()};
}

} // namespace transfold
