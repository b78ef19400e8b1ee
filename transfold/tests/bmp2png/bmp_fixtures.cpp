// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/bmp2png/bmp_fixtures.h"

#include <QFile>

namespace bmp2png::test {

namespace {

// Builds BMP files and RLE streams in memory for tests and moves whole files to and from disk. A
// little-endian writer emits the header field by field in file order, followed by masks, palette
// and pixel bytes. Fields are written as the spec gives them, without checking them against each
// other, so a spec can describe an inconsistent file.
void PutLe(QByteArray& out, quint32 value, int size)
{
    for (int k = 0; k < size; ++k) {
        out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
    }
}

} // namespace

QByteArray BmpFile(const BmpSpec& spec)
{
    // Three palette entries and no masks give 14 + 40 + 12 = 66.
    const int offset = 14 + 40 + 4 * static_cast<int>(spec.masks.size() + spec.palette.size());
    QByteArray out("BM");
    PutLe(out, static_cast<quint32>(offset + spec.pixels.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, static_cast<quint32>(offset), 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<quint32>(spec.width), 4);
    // A negative height goes out in two's complement: -2 becomes FE FF FF FF.
    PutLe(out, static_cast<quint32>(spec.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<quint32>(spec.bitsPerPixel), 2);
    PutLe(out, spec.compression, 4);
    PutLe(out, static_cast<quint32>(spec.pixels.size()), 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, static_cast<quint32>(spec.palette.size()), 4);
    PutLe(out, 0, 4);
    for (const quint32 mask : spec.masks) {
        PutLe(out, mask, 4);
    }
    for (const QRgb color : spec.palette) {
        // Blue takes the lowest byte and is stored first, then green, red and a zero.
        PutLe(out, static_cast<quint32>(qBlue(color) | qGreen(color) << 8 | qRed(color) << 16), 4);
    }
    return out + spec.pixels;
}

QByteArray RleDeltaStream()
{
    // The length is explicit because the stream contains zero bytes, at which QByteArray would
    // otherwise stop.
    return QByteArray("\x01\x01"
                      "\x00\x02\x02\x00"
                      "\x01\x02"
                      "\x00\x00"
                      "\x00\x01",
                      12);
}

QByteArray RleEndOfLineStream()
{
    return QByteArray("\x02\x01"
                      "\x00\x00"
                      "\x04\x02"
                      "\x00\x01",
                      8);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // An empty file and an unreadable one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace bmp2png::test
