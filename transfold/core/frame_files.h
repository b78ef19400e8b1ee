// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered frame files fade01.bmp, fade02.bmp, ... and the writer that replaces a folder's set.
#include <memory>
#include <span>
#include <sys/types.h>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "transfold/core/frame_set_record.h"
#include "transfold/core/output_file.h"
#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

// "fade01.bmp" for frame 0, "fade09.bmp" for frame 8, "fade10.bmp" for frame 9. In a set of
// `count` frames of 100 or more every frame takes three digits ("fade001.bmp" ... "fade100.bmp"),
// so that a shell's fade* lists them in order.
QString FrameFileName(int frame, int count = 0);

// Writes one set of `count` frames into a folder, a frame at a time as it is drawn, and replaces
// the folder's earlier set with it in one step: begin(), add() for every frame in order, commit().
// Each frame goes to a temporary file beside its name at once, so only one frame's bytes are held.
// commit() syncs every file to the disk, checking each, and only then puts them all in place
// together with the folder's record of them (FrameSetRecord), and takes away the files of earlier
// sets that the old record lists and that are still as written (bitmaps beyond the new frames, and
// the PNG and GIF files bmp2png made from them), never a file this run reads. A folder without a
// usable record loses nothing: its other files of the frames' naming stay, and a warning names
// them; so does one for listed files that changed since. A failure at any step leaves every
// earlier file as it was, no temporary file and no folder the writer made; so does an interrupt
// before the set is in place, where the program set up RemoveTemporaryFilesOnSignals (the
// temporary files and the new folders, while empty, are registered for its cleanup). Frame names
// that are a FIFO or a device are written into, a read-only one refused (OutputFile); a link in
// the folder's name is followed by FollowLinks' rule. Names are as NativeName() reads them.
class FrameSetWriter {
public:
    FrameSetWriter(QString folder, int count);
    ~FrameSetWriter();
    FrameSetWriter(const FrameSetWriter&) = delete;
    FrameSetWriter& operator=(const FrameSetWriter&) = delete;

    // Checks the folder and makes it (and any missing folder above it) when missing. NothingToSave
    // for a count below 1, NotAFolder when the folder is something else, Unwritable with the
    // system's reason when it cannot be made, or naming the link when its name holds one that
    // FollowLinks refuses.
    Status begin();
    // Files this run reads (pictures given to it): a frame name that is one of them is refused,
    // and none of them is taken away.
    void setReadFiles(const QStringList& paths);
    // Writes the next frame to its temporary file. NothingToSave for an empty picture or a frame
    // past the count; Unwritable naming the file and the system's reason.
    Status add(const Picture& frame);
    // Puts the whole set in place as described above, and with it `alongside` (files opened and
    // written by the caller, such as an animation made from the same frames), all or nothing: on
    // failure they too stay as they were. The value is the frames' absolute paths in frame order;
    // warnings name the older files of the frames' naming that stay and why, and tell of a signal
    // that arrived while the files were put in place (it then waited).
    // NothingToSave when fewer frames than the count were added.
    Result<QStringList> commit(std::span<OutputFile* const> alongside = {});

private:
    Status fail(Status status);
    bool isReadFile(const QByteArray& native) const;
    QString framesFolder() const;
    struct Sweep;
    Sweep planSweep() const;

    QString m_folder;
    QByteArray m_place; // the folder with its links followed
    std::vector<std::pair<dev_t, ino_t>> m_readFiles;
    int m_count = 0;
    QStringList m_madeFolders; // innermost last
    QList<int> m_folderSlots;  // their registrations for the signal cleanup
    QStringList m_paths;
    std::vector<std::unique_ptr<OutputFile>> m_files;
    bool m_begun = false;
    bool m_committed = false;
};

// Writes frames[k] as frame k through a FrameSetWriter of frames.size() frames, never replacing
// or taking away `readFiles`. An empty frame list or an empty frame writes nothing (no folder is
// made) and is NothingToSave, naming the file.
Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames,
                                   const QStringList& readFiles = {});

} // namespace transfold
