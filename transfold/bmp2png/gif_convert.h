// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One BMP file into one single-image GIF89a file beside it, ready for Loopsmith to join.
#include <functional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "transfold/bmp2png/png_convert.h"
#include "transfold/bmp2png/result.h"

namespace bmp2png {

// The GIF name for a file: its last suffix replaced by ".gif" ("fade01.bmp" -> "fade01.gif").
QString GifPathFor(const QString& bmpPath);

struct GifEncoding {
    QByteArray bytes;   // the whole GIF file
    int colors = 0;     // entries used in its colour table
    bool exact = false; // true when every pixel kept its colour (at most 256 colours)
};

// The picture as a GIF89a file with one image and a global colour table. A picture of at most 256
// colours keeps them exactly; one of more gets 256 colours chosen and dithered by libimagequant
// at its default speed, on one thread. Alpha is dropped (every pixel is opaque). A picture wider or taller
// than 65535 pixels is Unsupported; a failure of either library is Unwritable, naming `name`.
Result<GifEncoding> EncodeGif(const QImage& image, const QString& name);

// Reads `bmpPath` as a BMP (ReadBmp) and writes the GIF of GifPathFor() with WriteConverted().
// Writes nothing on failure, the message naming the file and the cause.
Result<Conversion> ConvertFileToGif(const QString& bmpPath);

// ConvertFileToGif of every file, the colours of up to GifWorkerCount() files chosen side by side
// (one thread each, so that none waits spinning), fewer while the decoded pictures in hand pass
// 256 MB (a file is read ahead only below that); the files are read and written one at a time
// on the calling thread, and done(k, result) is called there for file k, in the files' order,
// as soon as it and every file before it is written.
void ConvertFilesToGif(const QStringList& bmpPaths,
                       const std::function<void(int, const Result<Conversion>&)>& done);

} // namespace bmp2png
