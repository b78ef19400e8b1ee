#pragma once
// Our own BMP writer: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits per pixel, bottom-up rows padded
// to 4 bytes, no compression, 96 dpi.
#include <QByteArray>
#include <QString>
#include "picture.h"

namespace transfold {

// The whole file in memory; empty for an empty picture.
QByteArray EncodeBmp(const Picture& picture);

// Writes through a temporary file beside the target and renames it into place, so a failure leaves
// any old file as it was. Returns an empty string on success, else an English message naming the
// file and the cause.
QString WriteBmpFile(const QString& path, const Picture& picture);

} // namespace transfold
