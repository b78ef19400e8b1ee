// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own BMP writer: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits per pixel, bottom-up rows padded
// to 4 bytes, no compression, 96 dpi.
#include <QByteArray>
#include <QString>

#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

// The whole file in memory; empty for an empty picture.
QByteArray EncodeBmp(const Picture& picture);

// Writes through a temporary file beside the target and renames it into place only when every byte
// reached it, so a failure leaves any old file as it was and no temporary file; a FIFO or device is
// written into (OutputFile). An empty picture is NothingToSave; a read-only file, a folder or a
// failed write Unwritable, the message naming the file and the system's reason.
Status WriteBmpFile(const QString& path, const Picture& picture);

} // namespace transfold
