#pragma once
// The numbered frame files fade01.bmp, fade02.bmp, ...
#include <span>
#include <QString>
#include "picture.h"
#include "studio.h"

namespace transfold {

// "fade01.bmp" for frame 0, "fade09.bmp" for frame 8, "fade10.bmp" for frame 9.
QString FrameFileName(int frame);

// Writes frames[k] to folder/FrameFileName(k), creating the folder when missing. Every file is
// written to a temporary name first; only when all are complete are they renamed into place, so a
// failure leaves the folder's old files as they were. An empty frame list writes nothing and fails.
SaveResult SaveFrameFiles(const QString& folder, std::span<const Picture> frames);

} // namespace transfold
