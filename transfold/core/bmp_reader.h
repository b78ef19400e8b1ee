// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows bitmap (BMP) decoding of its own, shared by Transfold's picture loading and bmp2png, so
// that both read every bitmap the same way: every pixel is set from the file (pixels that RLE codes
// skip are palette index 0), a file that ends before its pixels do is refused, and one limit on
// the decoded size holds for both.
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace transfold {

// Largest decoded picture, in megabytes (MiB) of 32-bit pixels (about 134 megapixels).
inline constexpr int kDecodedPictureLimitMb = 512;

// The refusal of a picture past kDecodedPictureLimitMb, giving its size:
// "the picture is too large (W x H pixels; at most 512 MB decoded)".
QString TooLargeCause(qint64 width, qint64 height);

enum class BmpFault {
    None,
    Unreadable,  // the file cannot be opened or read, or memory for the pixels is lacking
    NotBmp,      // it does not start with "BM"
    Truncated,   // it ends inside its header, its palette or before its pixels do
    Unsupported, // a header size, bit depth, compression or picture size no bitmap has
    TooLarge,    // past kDecodedPictureLimitMb decoded
};

struct BmpDecoded {
    BmpFault fault = BmpFault::None;
    QString cause; // what is wrong, without the file's name (callers add it); empty with None
    QImage image;  // Format_RGB32, or Format_ARGB32 when the bitmap has an alpha mask; null on a fault
};

// True when the bytes start as a BMP file does ("BM").
bool LooksLikeBmp(QByteArrayView bytes);

// Decodes a whole BMP file held in `bytes`: headers of 12 (OS/2) or 40 bytes and more, 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, RLE8, RLE4 and bit-field masks (channels narrower
// than 8 bits widened by bit replication, so 5-bit 31 is 255). Reads nothing outside `bytes`;
// never throws.
BmpDecoded DecodeBmp(QByteArrayView bytes);

// Reads the file at `path` and decodes it as DecodeBmp does. Reads no more of the file than the
// header says the picture needs, so neither a huge file nor a device is read whole.
BmpDecoded ReadBmpFile(const QString& path);

} // namespace transfold
