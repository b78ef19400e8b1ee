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

// Writes through a temporary file beside the target and renames it into place, so a failure leaves
// any old file as it was. An empty picture is NothingToSave, a failed write Unwritable; the
// message names the file and the cause.
Status WriteBmpFile(const QString& path, const Picture& picture);

} // namespace transfold
