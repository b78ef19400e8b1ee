// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the BMP file to convert, through the BMP decoder that Transfold's picture loading uses.
#include <QImage>
#include <QString>

#include "transfold/bmp2png/result.h"

namespace bmp2png {

// The picture of the BMP file at `path` (it must start with "BM"), as RGB32, or ARGB32 when the
// bitmap has an alpha channel. A file that cannot be read is Unreadable; one that is not a BMP,
// ends before its pixels do or cannot be decoded is NotBmp; one past the decoded-size limit
// (the same as Transfold's) is TooLarge. The message names the file and the cause.
Result<QImage> ReadBmp(const QString& path);

} // namespace bmp2png
