#pragma once
// Reading picture files for Picture mode through QImageReader (BMP, JPEG, PNG and whatever else
// the installed image plug-ins read), refusing names that end in "gif".
#include <QString>
#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

// True when the last three characters of the path, in lower case, are "gif" ("a.GIF", "bigif").
bool IsRefusedPictureName(const QString& path);

// Largest decoded picture LoadPicture takes, in megabytes of 32-bit pixels (about 134 megapixels).
inline constexpr int kPictureMemoryLimitMb = 512;

// Never throws. A name ending in "gif" is RefusedGif; a missing, unreadable or too large file is
// Unreadable, the message naming the file and the cause, the picture empty. The picture has its
// natural pixel size (EXIF orientation applied); transparent parts are laid over white.
Result<Picture> LoadPicture(const QString& path);

} // namespace transfold
