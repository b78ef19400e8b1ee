// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output file written safely. A regular file (or none yet) is written under a temporary name
// in its folder (".NAME.tmp-XXXXXXXX", or ".tmp-XXXXXXXX" when NAME is too long for that), synced, and
// renamed over the target only when every byte is in; until then, and whenever anything fails, the target is
// untouched, and an interrupt removes the temporary file. An existing target that is not a regular file (a
// FIFO, a character device such as /dev/null) is written into directly, never replaced, as is an open stream
// such as standard output.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "loopsmith/core/byte_sink.h"

namespace loopsmith {

class AtomicFile final : public ByteSink {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile() override;

    // Opens the output `target`; the file at the end of its symbolic links is the one replaced
    // (or created, for a dangling link), and the links stay. A link in a world-writable sticky
    // folder (/tmp) that belongs to neither the caller nor that folder's owner is not followed,
    // wherever it stands in the name (its last part or a folder on the way, also inside what
    // another link points to): a CannotWrite failure naming the link, as is a loop of links; the
    // links stay as they are. A FIFO or a device in such a folder that belongs to neither is not
    // opened (it could block the write or take the animation): a CannotWrite failure naming it,
    // before anything waits. A name of one
    // of this process's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written into that
    // descriptor. A CannotWrite failure naming it when the name is empty, when it is a folder, when an
    // existing regular file may not be written ("... is not writable"), or when the temporary file or the
    // special file cannot be opened (with the system's reason).
    Status open(const std::filesystem::path& target);
    // Writes into the open descriptor `fd` (standard output, say), which is never closed;
    // `name` stands for it in messages.
    Status openStream(int fd, std::string name);
    // False when the bytes could not be written; lastFailure() says why and the temporary file is gone.
    bool write(std::span<const std::uint8_t> bytes) override;
    // Writes `length` bytes of the open file `source` from `offset` on, after what is buffered,
    // copied by the system where it can without passing through memory here; false as write()
    // is, also when `source` cannot be read or ends before them.
    bool writeFrom(int source, std::uint64_t offset, std::size_t length);
    // True when bytes already written can be written over in place (a temporary file).
    bool canPatch() const { return m_fd >= 0 && !m_direct; }
    // Writes `bytes` over those already written at `offset`; false as write() is.
    bool patch(std::size_t offset, std::span<const std::uint8_t> bytes);
    // Writes out what is buffered. A temporary file is then synced to the disk, closed, given the
    // replaced file's mode and renamed over the target; a CannotWrite failure when any step fails.
    Status commit();
    // Closes and removes the temporary file.
    void discard();

    // Why the last open(), write() or commit() failed; "not open" when no file was opened.
    Status lastFailure() const override;
    // Empty when the output is written directly.
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

private:
    Status fail(const std::string& what, int code);
    Status openDirect(const std::filesystem::path& target);
    Status openDescriptor(int fd);
    Status openTemporary();
    bool flushBuffer();
    bool readAndWrite(int source, std::uint64_t offset, std::size_t length);
    void closeDescriptor();
    // Lets go of the descriptor, closing it when it is this file's own: 0, or the error number
    // of a close that failed.
    int closeForCommit();

    int m_fd = -1;
    bool m_direct = false;  // written in place: no temporary file, no rename
    bool m_ownsFd = false;  // closed here (not for a stream handed in)
    int m_cleanupSlot = -1; // the temporary file's entry for removal on an interrupt
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::uint8_t> m_copyBuffer; // for writeFrom() where the system cannot copy
    bool m_systemCopies = true;             // false once the system has refused to copy here
    std::filesystem::path m_target;
    std::string m_name; // the target as messages name it
    std::filesystem::path m_temporary;
    std::string m_error;
};

} // namespace loopsmith
