#pragma once
// Reading picture files for Picture mode through QImageReader (BMP, JPEG, PNG and whatever else
// the installed image plug-ins read), refusing names that end in "gif".
#include <QString>
#include "picture.h"

namespace transfold {

// True when the last three characters of the path, in lower case, are "gif" ("a.GIF", "bigif").
bool IsRefusedPictureName(const QString& path);

struct LoadResult {
    Picture picture; // empty on failure
    QString error;   // English, names the file and the cause; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Largest decoded picture LoadPicture takes, in megabytes of 32-bit pixels (about 134 megapixels).
inline constexpr int kPictureMemoryLimitMb = 512;

// Never throws; a missing, unreadable, refused or too large file is an error. The picture has its natural
// pixel size (EXIF orientation applied); transparent parts are laid over white.
LoadResult LoadPicture(const QString& path);

} // namespace transfold
