// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of what a frame set wrote into its folder: a small hidden file, put in place with the
// set, that lists each file (name, size, modification time, inode). A later set takes away only
// the files it lists that are still as written; bmp2png adds the files it makes from listed frames.
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "transfold/core/output_file.h"

namespace transfold {

// The record's name in a frames folder.
inline constexpr char kFrameSetRecordName[] = ".transfold-frames";

// True for a name of the frames' own naming: "fade" and two or three digits, then ".bmp", ".png"
// or ".gif" (the converter's files made from frames).
bool IsFrameSetName(const QString& name);

// What identifies the regular file `native` now (not following a link); nothing for a link, a
// special file or a name that is not there.
std::optional<FileStamp> StampOf(const QByteArray& native);

struct RecordedFile {
    QString name; // of the frames' naming, in the record's folder
    FileStamp stamp;
};

class FrameSetRecord {
public:
    enum class State {
        Absent,  // the folder holds no record
        Read,    // read whole
        Damaged, // a record of ours whose lines do not all read; replaced by the next set
        Foreign, // not a record of ours (a link, a special file, another user's file, another
                 // text) or unreadable: left as it is, and no record is written over it
    };

    // Reads the record of `folder` (native bytes, its links already followed) without waiting on
    // a FIFO and without following a link; a file past 1 MiB is Foreign.
    static FrameSetRecord Read(const QByteArray& folder);

    State state() const { return m_state; }
    // Why a Damaged or Foreign record cannot be used; empty otherwise.
    const QString& problem() const { return m_problem; }
    const std::vector<RecordedFile>& files() const { return m_files; }
    // True when the record lists `name` and the file of that name in `folder` is still the one
    // written (the same inode, size and modification time, a regular file).
    bool stillAsWritten(const QByteArray& folder, const QString& name) const;
    // Lists `name` with `stamp`, in place of an earlier entry of that name.
    void put(const QString& name, const FileStamp& stamp);
    // The record's text: a first line that says what it is, then one line per file.
    QByteArray bytes() const;

private:
    State m_state = State::Absent;
    QString m_problem;
    std::vector<RecordedFile> m_files;
};

// The path of the record in `folder` (native bytes).
QString RecordPath(const QByteArray& folder);

// Opens `file` (an OutputFile of a RecordPath()) and writes `record` into it; the caller puts it
// in place (commit(), or CommitTogether() with the files it lists). A record name taken by a link
// or by anything but a regular file is refused, so that nothing is written through it.
Status WriteRecord(OutputFile& file, const FrameSetRecord& record);

} // namespace transfold
