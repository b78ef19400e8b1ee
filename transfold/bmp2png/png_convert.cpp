#include "transfold/bmp2png/png_convert.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdlib>

namespace bmp2png {

namespace {

// Far above any frame Transfold writes, small enough that one picture never exhausts memory.
constexpr qint64 MaxBmpBytes = 512LL * 1024 * 1024;

quint32 LittleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | static_cast<uchar>(bytes[at + k]);
    }
    return value;
}

// The decoder fills rows missing from a cut file silently, so an uncompressed BMP must hold every
// row its header promises. Compressed (RLE) data has no fixed size and is left to the decoder.
bool IsComplete(const QByteArray& bytes)
{
    if (bytes.size() < 26) {
        return false;
    }
    const quint32 pixelOffset = LittleEndian(bytes, 10, 4);
    const quint32 headerSize = LittleEndian(bytes, 14, 4);
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0;
    if (headerSize == 12) {
        width = LittleEndian(bytes, 18, 2);
        height = LittleEndian(bytes, 20, 2);
        bitsPerPixel = LittleEndian(bytes, 24, 2);
    } else {
        if (bytes.size() < 34) {
            return false;
        }
        width = static_cast<qint32>(LittleEndian(bytes, 18, 4));
        height = static_cast<qint32>(LittleEndian(bytes, 22, 4));
        bitsPerPixel = LittleEndian(bytes, 28, 2);
        compression = LittleEndian(bytes, 30, 4);
    }
    if (pixelOffset > static_cast<quint64>(bytes.size())) {
        return false;
    }
    if (compression != 0 && compression != 3) {
        return true;
    }
    // |width| * bits per pixel stays below 2^47; the rows are counted against the bytes there are,
    // so nothing is multiplied past what 64 bits hold
    const qint64 stride = (std::abs(width) * bitsPerPixel + 31) / 32 * 4;
    const qint64 available = bytes.size() - static_cast<qint64>(pixelOffset);
    return stride == 0 || std::abs(height) <= available / stride;
}

Status Failure(StatusCode code, const QString& file, const QString& cause)
{
    return {code, QStringLiteral("%1: %2").arg(file, cause)};
}

// The message names the file and the cause.
Result<QImage> ReadBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(StatusCode::Unreadable, path, file.errorString());
    }
    if (file.size() > MaxBmpBytes) {
        return Failure(StatusCode::Unreadable, path, QStringLiteral("file too large"));
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("BM")) {
        return Failure(StatusCode::NotBmp, path, QStringLiteral("not a BMP file"));
    }
    if (!IsComplete(bytes)) {
        return Failure(StatusCode::NotBmp, path, QStringLiteral("truncated BMP file"));
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) {
        return Failure(StatusCode::NotBmp, path,
                       QStringLiteral("cannot decode the BMP (%1)").arg(reader.errorString()));
    }
    return image;
}

QImage FullColor(const QImage& image)
{
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                   : image.convertToFormat(QImage::Format_RGB888);
}

// The message names `bmpPath`, the file being converted, and the PNG that could not be written.
Status WritePng(const QString& bmpPath, const QString& pngPath, const QImage& image)
{
    QSaveFile file(pngPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(StatusCode::Unwritable, bmpPath,
                       QStringLiteral("cannot write %1 (%2)").arg(pngPath, file.errorString()));
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        return Failure(StatusCode::Unwritable, bmpPath,
                       QStringLiteral("cannot write %1 (%2)").arg(pngPath, writer.errorString()));
    }
    if (!file.commit()) {
        return Failure(StatusCode::Unwritable, bmpPath,
                       QStringLiteral("cannot write %1 (%2)").arg(pngPath, file.errorString()));
    }
    return {};
}

} // namespace

QString PngPathFor(const QString& bmpPath)
{
    const qsizetype slash = bmpPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = bmpPath.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1) {
        return bmpPath.left(dot) + QStringLiteral(".png");
    }
    return bmpPath + QStringLiteral(".png");
}

std::optional<QImage> ExactPalette(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QHash<QRgb, int> indexOf;
    QList<QRgb> table;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            auto found = indexOf.constFind(in[x]);
            if (found == indexOf.constEnd()) {
                if (table.size() == 256) {
                    return std::nullopt;
                }
                found = indexOf.insert(in[x], static_cast<int>(table.size()));
                table << in[x];
            }
            out[x] = static_cast<uchar>(found.value());
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

Result<Conversion> ConvertFile(const QString& bmpPath, bool palette8)
{
    const QString pngPath = PngPathFor(bmpPath);
    if (QFileInfo(pngPath).absoluteFilePath() == QFileInfo(bmpPath).absoluteFilePath()) {
        return Failure(StatusCode::SameName, bmpPath,
                       QStringLiteral("its PNG name is the file itself; left alone"));
    }
    const Result<QImage> read = ReadBmp(bmpPath);
    if (!read.ok()) {
        return read;
    }
    const QImage& bmp = read.value();
    std::optional<QImage> out = palette8 ? ExactPalette(bmp) : std::nullopt;
    Conversion result;
    result.pngPath = pngPath;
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
