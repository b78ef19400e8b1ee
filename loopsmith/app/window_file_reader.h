// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window opens the files it reads for itself (hover pictures, the preview's check of its
// frames): without waiting, as a FIFO or a device would make an ordinary open wait, and regular
// files only.
#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "loopsmith/core/file_descriptor.h"

namespace loopsmith {

struct OpenedFile {
    FileDescriptor fd; // -1 on failure
    QString error;     // on failure, the reason, e.g. "not a regular file"
    qint64 size = 0;

    bool ok() const { return fd.get() >= 0; }
};

// Opens `path` for reading with O_NONBLOCK, then accepts it only when the descriptor is a
// regular file; a link is followed to what it names.
OpenedFile OpenRegularFile(const QString& path);
// The same for a path given as the file system's own bytes (a name that is not UTF-8).
OpenedFile OpenRegularFile(const QByteArray& path);

// Reads from the open `fd` as a GIF reader wants its bytes, `wanted` at a time, and stops (as at
// the end of the file) once `limit` bytes in all are read.
std::function<int(std::uint8_t*, int)> LimitedReader(int fd, std::uint64_t limit);

// The index byte of the last graphic control extension before the first image of the GIF file
// `path`, whether or not its flag makes it transparent, read from the file's head alone (no
// image data); none for a file without one, one that cannot be read, or one that is no GIF.
std::optional<int> ReadControlIndex(const QString& path);
std::optional<int> ReadControlIndex(const QByteArray& path);

} // namespace loopsmith
