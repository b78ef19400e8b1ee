// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One BMP file into one PNG file beside it.
#include <optional>

#include <QImage>
#include <QString>

#include "transfold/bmp2png/result.h"
#include "transfold/core/gif_frames.h"

namespace bmp2png {

// The path with the last suffix of its name replaced by `suffix` (".png"), or `suffix` appended
// when the name has none.
QString WithSuffix(const QString& path, const QString& suffix);

// The PNG name for a file: its last suffix replaced by ".png" ("fade01.bmp" -> "fade01.png"),
// or ".png" appended when the name has no suffix.
QString PngPathFor(const QString& bmpPath);

// The picture as an 8-bit indexed image whose palette holds exactly its colours (alpha included),
// in the order they first appear; nothing when it has more than 256 colours. Shared with the GIF
// frames of Transfold's animation export.
using transfold::ExactPalette;

struct Conversion {
    QString outputPath;  // the file written
    QString description; // size and kind, e.g. "360x288, 8-bit palette, 37 colours"
};

// Writes `bytes` as the file `target`, converted from `bmpPath`, through Transfold's one writer
// (transfold::OutputFile: a temporary file renamed into place once every byte is on the disk; a
// link's file written, a planted link or a loop refused; a FIFO or device written into), which
// never writes over `bmpPath` itself. Where `bmpPath` is a frame that its folder's record
// (transfold::FrameSetRecord) lists as still written and `target` a file of the frames' naming in
// that folder, the record lists `target` too, put in place in the same step, so that the next frame
// set there takes it away. Failures are Unwritable, the message naming `bmpPath`, the target and the
// system's reason.
Status WriteConverted(const QString& bmpPath, const QString& target, const QByteArray& bytes);

// Reads `bmpPath` as a BMP (ReadBmp) and writes the PNG of PngPathFor() with WriteConverted(). With
// `palette8` and at most 256 colours the PNG is 8-bit palette, else 8 bits per channel RGB (RGBA when the BMP
// has alpha). Writes nothing on failure, the message naming the file and the cause; never touches any file
// other than that PNG.
Result<Conversion> ConvertFile(const QString& bmpPath, bool palette8);

} // namespace bmp2png
