// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and safe whole-file writes; the only places the engine touches the disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "loopsmith/core/file_descriptor.h"
#include "loopsmith/core/result.h"

namespace loopsmith {

// An allocator whose growth leaves new bytes as they are instead of zeroing them, for buffers
// that a read fills at once.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {}
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// A whole file's bytes in a buffer meant to be reused from file to file.
using FileBytes = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

// What was read: a regular file, which can be read again, or anything else (a FIFO, a pipe, a
// device, a file whose bytes were not as many as its size said), which may give other bytes or
// none the next time.
enum class FileKind {
    Regular,
    Other
};

// What the system says of a regular file that changes whenever its bytes may have: the file
// itself (device and inode), its size and the times of its last modification and change.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// A regular file read whole, to be copied from again later: its stamp when it was read and,
// when it was kept open, its descriptor.
struct ReadSource {
    FileDescriptor fd;
    FileStamp stamp;
};

// Reads a whole file into the value; a CannotRead failure "cannot read <file>: <reason>" and
// an empty value when it cannot be read.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file);

// The same into `bytes`, whose storage is reused, so that reading file after file allocates
// only for the largest: one open, one size query and one read for a regular file whose size
// holds still (a read that ends where the size said has met the end). The value is the kind of
// file read; on failure `bytes` is empty.
Result<FileKind> ReadWholeFileInto(const std::filesystem::path& file, FileBytes& bytes);

// The same for the path `file` given as text, and for a regular file its stamp in `source`, its
// descriptor left open there when `keepOpen` (closed otherwise, and always for a file of another
// kind).
Result<FileKind> ReadWholeFileInto(const std::string& file, FileBytes& bytes, ReadSource& source,
                                   bool keepOpen);

// Whether the first bytes of a file, read so far, are all that is needed of it.
using EnoughBytes = std::function<bool(std::span<const std::uint8_t>)>;

// The same, reading no more of the file than `enough` asks for: after the first 64 KiB, and after
// each time as many again as were read before, `enough` is asked about the bytes so far, and the
// reading stops once it says they will do. So a file whose first bytes tell that the rest is not
// needed (no signature of the kind wanted, say) is never held whole, however large it is. A
// regular file read only in part is still FileKind::Regular: its bytes are the file's own, from
// its start.
Result<FileKind> ReadFileStartInto(const std::string& file, FileBytes& bytes, ReadSource& source,
                                   bool keepOpen, const EnoughBytes& enough);

// The descriptor of a file read before as `source`, to copy from it again: the one kept open
// there, which reaches the very file that was read even when another has taken its name since;
// else `file` opened again, once its stamp shows the same file, unchanged. CannotRead "cannot
// read <file>: it changed after it was read" when the stamp differs, or with the system's reason
// when it cannot be opened; the value is then closed.
Result<FileDescriptor> ReopenUnchanged(const std::string& file, ReadSource& source);

// True when the open file `fd` now holds fewer than `size` bytes, as when it was cut short after
// it was read; false also when that cannot be told.
bool HoldsFewerThan(const FileDescriptor& fd, std::uint64_t size);

// Writes to a temporary file in the target's folder and renames it over the target once every
// byte is written; on failure (CannotWrite, naming the file) the old target is untouched and no
// temporary remains.
Status WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Copies `from` over `to` the same safe way; CannotRead when `from` cannot be read.
Status CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace loopsmith
