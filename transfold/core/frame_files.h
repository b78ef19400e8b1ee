#pragma once
// The numbered frame files fade01.bmp, fade02.bmp, ...
#include <span>
#include <QString>
#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

// "fade01.bmp" for frame 0, "fade09.bmp" for frame 8, "fade10.bmp" for frame 9.
QString FrameFileName(int frame);

// Writes frames[k] to folder/FrameFileName(k), creating the folder when missing. Every file is
// written to a temporary name first; only when all are complete are they renamed into place, so a
// failure leaves the folder's old files as they were. An empty frame list writes nothing and fails. The value
// is the files' absolute paths in frame order; on failure the message names the file or folder.
Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames);

} // namespace transfold
