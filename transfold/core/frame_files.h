// SPDX-License-Identifier: GPL-3.0-or-later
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
// written to a temporary name first, every byte checked; only when all are complete are they renamed
// into place, so a failure leaves the folder's old files as they were and no temporary file. A
// frame name that is a FIFO or a device is written into, a read-only one refused (OutputFile). An
// empty frame list writes nothing and fails. The value is the files' absolute paths in frame order;
// on failure the message names the file or folder and the system's reason.
Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames);

} // namespace transfold
