// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one writer of Transfold, its converter and its frames: an output file either receives all of
// its bytes or is left as it was, and a set of them is put in place together or not at all.
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "transfold/core/result.h"

namespace transfold {

// A name with every symbolic link in it followed, each by the shared-folder rule below.
struct FollowedName {
    QByteArray path;   // absolute and free of links, its last parts possibly missing; the refused link
    QString refusal;   // why a link was not followed (naming it), or the system's reason; empty if none
    bool loop = false; // the links do not end
};

// Follows the links in every part of `name` (native bytes, relative to the current folder or
// absolute), as the system would, but never a link in a world-writable sticky folder (such as
// /tmp) that belongs to neither the caller nor the folder's owner, nor one in a folder whose status
// cannot be read: those are refused by name. Parts from the first missing one on stay as written.
FollowedName FollowLinks(const QByteArray& name);

// What identifies a file a writer put in place: a later look tells whether it is still that file.
struct FileStamp {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A regular file (or a name not yet taken) is written to a hidden temporary file beside it (with
// the earlier file's permissions) and renamed into place by commit() once every byte is on the
// disk. A symbolic link stays a link and the file it points to gets the bytes, unless the link lies
// in a shared sticky folder (such as /tmp) and belongs to neither the caller nor the folder's owner,
// or the links form a loop: those are refused by name and left as they are; so is a link in any
// folder part of the name (FollowLinks). An existing target that is not a regular file (a FIFO, a
// character device) is written into directly and never replaced, unless it lies in such a shared
// folder and belongs to neither the caller nor the folder's owner: it is then refused by name
// before it is opened. The temporary file is
// ".NAME.tmp-" and eight characters of [0-9a-z], or ".tmp-" and eight when NAME is too long.
// The object removes its temporary file when it is destroyed without a commit. Names are carried
// as NativeName() reads them, so any name the system gives reaches it as its own bytes.
class OutputFile {
public:
    // `neverSource`, when given, is a file this write must never replace (bmp2png's bitmap): a
    // target that is that file, through links or not, is refused, and messages start with it.
    explicit OutputFile(QString path, QString neverSource = QString());
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return m_path; }
    // Unwritable when the target is a folder ("PATH is a folder"), a read-only file ("PATH is not
    // writable"), a refused link, the source, or its folder takes no new file; the message names
    // the file and the cause.
    Status open();
    // Every byte reaches the file, or the failure names the file and the system's reason ("No
    // space left on device"). A failed write leaves nothing to commit and no temporary file.
    Status write(const QByteArray& bytes);
    // Flushes the file to the disk and closes it, checking both; a special target is closed. After
    // a failure nothing is left to commit and no temporary file.
    Status sync();
    // sync(), then renames the temporary file into place. On failure the earlier file is as it
    // was and no temporary file is left.
    Status commit();
    // After a successful sync() of a temporary file: what identifies the file that commit() puts
    // in place (its name changes, the file does not). Nothing for a special target.
    const std::optional<FileStamp>& stamp() const { return m_stamp; }

private:
    friend Status CommitTogether(std::span<OutputFile* const> files, const QStringList& removals);

    Status failure(const QString& cause);
    Status failure(int error);
    Status resolveTarget(QByteArray& target);
    Status openTemporary(const QByteArray& target, bool exists, unsigned mode);
    void abandon();

    QString m_path;
    QString m_source;
    QByteArray m_target;    // the file that gets the bytes, after links
    QByteArray m_temporary; // empty for a special target
    int m_fd = -1;
    int m_slot = -1; // the temporary file's registration for the signal cleanup
    std::optional<FileStamp> m_stamp;
    bool m_direct = false;
    bool m_failed = false;
    bool m_synced = false;
    bool m_done = false;
};

// Puts every file of `files` (each open and written) in place together, and removes the existing
// files `removals` in the same step: each is first synced to the disk, each result checked; only
// then, with interrupting signals held, are the earlier files kept aside, the new ones renamed into
// place and the removals taken away. A failure anywhere puts every earlier file back as it was,
// leaves no temporary file and names the file and the system's reason. Where putting back fails
// too, the message says so and where each earlier file that could not be put back is kept (its
// hidden name beside it, which nothing removes), and each new file that stays. A held signal that arrived
// meanwhile waits until all are in place; it is then taken and reported as a warning of the
// (successful) status, or, where the program asked that such a signal end it (HeldSignal::Ends),
// delivered as the call returns.
Status CommitTogether(std::span<OutputFile* const> files, const QStringList& removals);

// Writes `bytes` to `path` through an OutputFile (of `neverSource`, when given): open, write, commit.
Status WriteWholeFile(const QString& path, const QByteArray& bytes, const QString& neverSource = QString());

} // namespace transfold
