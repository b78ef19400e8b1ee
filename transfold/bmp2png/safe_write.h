// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a converted file so that nothing is lost: the whole file or nothing.
#include <QByteArray>
#include <QString>

#include "transfold/bmp2png/result.h"

namespace bmp2png {

// Writes `bytes` as the file `target`, converted from `sourcePath` (which the message names).
// A regular file, or a new one, is written to a hidden temporary file in its folder
// (".NAME.tmp-XXXXXX", with the earlier file's permissions) that is renamed over `target` only once
// every byte has reached the disk, so a failure (a full disk, say) leaves an earlier file as it was
// and no temporary file. A symbolic link stays a link and the file it points to
// gets the bytes. An existing output that is not a regular file (a FIFO, a character device) is
// written into directly, never replaced. The source file itself (through a link), a folder, and an existing file this process may not
// write ("... is not writable"), are refused. Failures are Unwritable with the system's reason.
// Not thread-safe: one write at a time, as the converter makes them.
Status WriteFileSafely(const QString& sourcePath, const QString& target, const QByteArray& bytes);

// SIGINT, SIGTERM and SIGHUP remove the temporary file being written and end the process with that
// signal (one the process was started ignoring, as under nohup, stays ignored); SIGXFSZ is ignored, so a write past a file-size limit fails ("File too large") and is
// cleaned up. For the converter's main().
void RemoveTemporaryFilesOnSignals();

} // namespace bmp2png
