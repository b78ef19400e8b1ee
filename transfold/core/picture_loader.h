// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading picture files for Picture mode: BMP files (by their content) through the shared BMP
// decoder, JPEG, PNG and whatever else the installed image plug-ins read through QImageReader,
// refusing names that end in "gif".
#include <QString>

#include "transfold/core/bmp_reader.h"
#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

// True when the last three characters of the path, in lower case, are "gif" ("a.GIF", "bigif").
bool IsRefusedPictureName(const QString& path);

// Largest decoded picture LoadPicture takes, in megabytes of 32-bit pixels (about 134 megapixels);
// the same limit as bmp2png's.
inline constexpr int kPictureMemoryLimitMb = kDecodedPictureLimitMb;

// Never throws. `path` is a name as NativeName() reads it. A name ending in "gif" is RefusedGif; a
// missing, unreadable or too large file is Unreadable, the message naming the file and the cause,
// the picture empty; so is a BMP that ends before its pixels do, and a picture whose decoder
// reports damage or an early end (a JPEG cut short), which the plug-ins would fill with grey. The picture has
// its natural pixel size (EXIF orientation applied); transparent parts are laid over white.
Result<Picture> LoadPicture(const QString& path);

} // namespace transfold
