// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows bitmap (BMP) decoding of its own, shared by Transfold's picture loading and bmp2png, so
// that both read every bitmap the same way: every pixel is set from the file (pixels that RLE codes
// skip are palette index 0), a file that ends before its pixels do is refused, and one limit on
// the decoded size holds for both.
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include "transfold/core/result.h"

namespace transfold {

// Largest decoded picture, in megabytes (MiB) of 32-bit pixels (about 134 megapixels).
inline constexpr int kDecodedPictureLimitMb = 512;

// The refusal of a picture past kDecodedPictureLimitMb, giving its size:
// "the picture is too large (W x H pixels; at most 512 MB decoded)".
QString TooLargeCause(qint64 width, qint64 height);

// True when the bytes start as a BMP file does ("BM").
bool LooksLikeBmp(QByteArrayView bytes);

// Decodes a whole BMP file held in `bytes`: headers of 12 (OS/2) or 40 bytes and more, 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, RLE8, RLE4 and bit-field masks (channels narrower
// than 8 bits widened by bit replication, so 5-bit 31 is 255). Reads nothing outside `bytes`;
// never throws. The picture is Format_RGB32, or Format_ARGB32 when the bitmap has an alpha mask.
// A fault is NotBmp (it does not start with "BM"), Truncated (it ends inside its header, its
// palette or before its pixels do), Unsupported (a header size, bit depth, compression or picture
// size no bitmap has), TooLarge (past kDecodedPictureLimitMb decoded) or Unreadable (no memory for
// the pixels), the message saying what is wrong without a file name; the picture is then null.
Result<QImage> DecodeBmp(QByteArrayView bytes);

// Reads the file `path` (a name as NativeName() reads it) and decodes it as DecodeBmp does, the
// message starting with the name. Reads no more of the file than the header says the picture
// needs, so a huge file is not read whole; a file that cannot be opened or read is Unreadable with
// the system's reason, and so is anything but a regular file (a FIFO, a device, a folder), refused
// without waiting for it. The decoded picture is the only copy held.
Result<QImage> ReadBmpFile(const QString& path);

} // namespace transfold
