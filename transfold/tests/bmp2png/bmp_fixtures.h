// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small BMP files put together byte by byte, for the faults a file can have.
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

namespace bmp2png::test {

struct BmpSpec {
    int width = 4;
    int height = 2; // negative: rows stored top-down
    int bitsPerPixel = 8;
    quint32 compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    QList<QRgb> palette;     // written as 4-byte entries after the header (and the masks)
    QList<quint32> masks;    // written after the 40-byte header with compression 3
    QByteArray pixels;       // the stored pixel data or RLE stream
};

// A BMP file with a 40-byte header; its pixel data starts right after the palette.
QByteArray BmpFile(const BmpSpec& spec);

// The RLE8 stream of a 4 x 2 picture that skips pixels with a delta code: bottom row
// index 1, then a move of 2 to the right, then index 2; the top row is left out by an end of
// bitmap. Skipped pixels are index 0.
QByteArray RleDeltaStream();

// The RLE8 stream of a 4 x 2 picture whose bottom row holds two pixels of index 1 and then an end
// of line; the top row is four pixels of index 2.
QByteArray RleEndOfLineStream();

// The whole file at `path`; empty when it cannot be read.
QByteArray Contents(const QString& path);

// Writes `bytes` as the file at `path`; false when that fails.
bool Put(const QString& path, const QByteArray& bytes);

} // namespace bmp2png::test
