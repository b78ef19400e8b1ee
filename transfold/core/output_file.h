// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One output file that either receives all of its bytes or is left as it was.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <csignal>
#include <memory>
#include "transfold/core/result.h"

namespace transfold {

// A regular file (or a name not yet taken) is written to a temporary file beside it and renamed
// into place by commit(); a symbolic link stays a link and the file it points to gets the bytes.
// An existing target that is not a regular file (a FIFO, a character device) is written into
// directly and never replaced. The object removes its temporary file when it is destroyed without
// a commit.
class OutputFile {
public:
    explicit OutputFile(QString path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return m_path; }
    // Unwritable when the target is a folder, a read-only file ("PATH is not writable") or its
    // folder takes no new file; the message names the file and the cause.
    Status open();
    // Every byte reaches the file, unbuffered, or the failure names the file and the system's
    // reason ("No space left on device"). A failed write leaves nothing to commit.
    Status write(const QByteArray& bytes);
    // Renames the complete temporary file into place (after it was flushed to the disk), or closes
    // a special target. On failure the earlier file is as it was and no temporary file is left.
    Status commit();

private:
    Status failure(const QString& reason);
    QFileDevice* device();

    QString m_path;
    std::unique_ptr<QSaveFile> m_save; // a regular target
    std::unique_ptr<QFile> m_direct;   // a FIFO or device, written into
    bool m_failed = false;
};

// While it lives, SIGINT, SIGTERM and SIGHUP wait (in the calling thread): one that arrives is
// delivered when the object is destroyed. Renaming a set of complete files into place under it
// means an interrupt finds either all of them renamed or none.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

// Writes `bytes` to `path` through an OutputFile: open, write, commit.
Status WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace transfold
