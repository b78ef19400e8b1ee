// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/file_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "loopsmith/core/atomic_file.h"

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kChunk = 1 << 16;

// What a file whose size the system does not give (a pipe, a FIFO, a device) may hold at the
// most, so that a device such as /dev/zero that never ends fails instead of filling the memory.
constexpr std::size_t kMaxUnsizedBytes = std::size_t{512} << 20;

Status CannotRead(const std::string& file, const std::string& reason)
{
    return Failure(ErrorCode::CannotRead, "cannot read " + file + ": " + reason);
}

// `file` opened for reading, what the system says of it in `info`; CannotRead naming it when it
// cannot be opened or is a folder.
Result<FileDescriptor> OpenForReading(const std::string& file, struct stat& info)
{
    errno = 0;
    Result<FileDescriptor> opened;
    opened.value = FileDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (opened.value.get() < 0 || ::fstat(opened.value.get(), &info) != 0) {
        return FailureOf<FileDescriptor>(CannotRead(file, std::generic_category().message(errno)));
    }
    if (S_ISDIR(info.st_mode)) {
        return FailureOf<FileDescriptor>(CannotRead(file, "it is a folder"));
    }
    return opened;
}

std::int64_t Nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

// Reads from `fd` into `bytes` until the end: the whole of a regular file of `expected` bytes in
// one read into a buffer one byte larger. A read of a regular file that stops short of what was
// asked has met the file's end, so a read ending where the size said is the last one; any other
// (a file that grew or shrank meanwhile, a pipe) reads on until a read finds the end, the buffer
// doubled as it fills, but past kMaxUnsizedBytes beyond the size it fails with EFBIG. With
// `enough` given, the buffer starts at kChunk bytes and doubles, and each time it is full
// `enough` is asked whether the bytes so far will do: then the reading stops there, and
// `stoppedEarly` is set. 0, or the error number.
template <typename Buffer>
int ReadToEnd(int fd, std::size_t expected, Buffer& bytes, const EnoughBytes& enough, bool& stoppedEarly)
{
    std::size_t filled = 0;
    stoppedEarly = false;
    bytes.resize(enough ? std::min(expected + 1, kChunk) : std::max(expected + 1, kChunk));
    for (;;) {
        if (filled == bytes.size()) {
            if (enough && enough(std::span<const std::uint8_t>(bytes.data(), filled))) {
                stoppedEarly = true;
                bytes.resize(filled);
                return 0;
            }
            if (filled - std::min(filled, expected) >= kMaxUnsizedBytes) {
                return EFBIG;
            }
            const std::size_t doubled = bytes.size() * 2;
            // the last growth of a regular file takes it whole, with the one byte that finds its end
            bytes.resize(expected + 1 > bytes.size() ? std::min(doubled, expected + 1) : doubled);
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            bytes.resize(filled);
            return 0;
        }
        filled += static_cast<std::size_t>(got);
        if (filled == expected && filled < bytes.size()) { // a short read of a file: its end
            bytes.resize(filled);
            return 0;
        }
    }
}

// Reads the whole of `file` into `bytes`; a regular file's stamp goes into `source`, when given,
// and its descriptor too when `keepOpen`.
template <typename Buffer>
Result<FileKind> ReadInto(const std::string& file, Buffer& bytes, ReadSource* source = nullptr,
                          bool keepOpen = false, const EnoughBytes& enough = {})
{
    bytes.clear();
    struct stat info = {};
    Result<FileDescriptor> opened = OpenForReading(file, info);
    if (!opened.ok()) {
        return FailureOf<FileKind>(std::move(opened));
    }
    FileDescriptor fd = std::move(opened.value);
    Result<FileKind> result;
    result.value = S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
    try {
        // a regular file's size is where its bytes end; others (pipes, /proc files) say 0
        const auto expected = result.value == FileKind::Regular ? static_cast<std::size_t>(info.st_size) : 0;
        bool stoppedEarly = false;
        if (const int error = ReadToEnd(fd.get(), expected, bytes, enough, stoppedEarly); error == 0) {
            if (!stoppedEarly && bytes.size() != expected) {
                // a file that grew or shrank meanwhile, or a system file that makes its text as
                // it is read (sizes of 0 or 4096): it may give other bytes the next time
                result.value = FileKind::Other;
            }
            if (source != nullptr && result.value == FileKind::Regular) {
                source->stamp = StampOf(info);
                source->fd = keepOpen ? std::move(fd) : FileDescriptor();
            }
            return result;
        } else if (error == EFBIG) {
            static_cast<Status&>(result) =
                CannotRead(file, "it gives more than 512 MB without coming to an end");
        } else {
            static_cast<Status&>(result) =
                CannotRead(file, "read failed: " + std::generic_category().message(error));
        }
    } catch (const std::bad_alloc&) {
        static_cast<Status&>(result) = CannotRead(file, "not enough memory to read it");
    } catch (const std::length_error&) {
        static_cast<Status&>(result) = CannotRead(file, "too large to read");
    }
    bytes.clear();
    return result;
}

} // namespace

Result<FileKind> ReadWholeFileInto(const fs::path& file, FileBytes& bytes)
{
    return ReadInto(file.native(), bytes);
}

Result<FileKind> ReadWholeFileInto(const std::string& file, FileBytes& bytes, ReadSource& source,
                                   bool keepOpen)
{
    return ReadInto(file, bytes, &source, keepOpen);
}

Result<FileKind> ReadFileStartInto(const std::string& file, FileBytes& bytes, ReadSource& source,
                                   bool keepOpen, const EnoughBytes& enough)
{
    return ReadInto(file, bytes, &source, keepOpen, enough);
}

Result<FileDescriptor> ReopenUnchanged(const std::string& file, ReadSource& source)
{
    Result<FileDescriptor> result;
    result.value = std::move(source.fd);
    if (result.value.get() >= 0) {
        return result;
    }
    errno = 0;
    result.value = FileDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    struct stat info = {};
    if (result.value.get() < 0 || ::fstat(result.value.get(), &info) != 0) {
        return FailureOf<FileDescriptor>(CannotRead(file, std::generic_category().message(errno)));
    }
    if (StampOf(info) != source.stamp) {
        return FailureOf<FileDescriptor>(CannotRead(file, "it changed after it was read"));
    }
    return result;
}

bool HoldsFewerThan(const FileDescriptor& fd, std::uint64_t size)
{
    struct stat info = {};
    return ::fstat(fd.get(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) < size;
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file)
{
    Result<std::vector<std::uint8_t>> result;
    static_cast<Status&>(result) = ReadInto(file.native(), result.value);
    return result;
}

Status WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    AtomicFile out;
    if (Status opened = out.open(file); !opened.ok()) {
        return opened;
    }
    if (!out.write(bytes)) {
        return out.lastFailure();
    }
    return out.commit();
}

Status CopyFileAtomically(const fs::path& from, const fs::path& to)
{
    struct stat info = {};
    Result<FileDescriptor> source = OpenForReading(from.native(), info);
    if (!source.ok()) {
        return source;
    }
    AtomicFile out;
    if (Status opened = out.open(to); !opened.ok()) {
        return opened;
    }
    std::vector<std::uint8_t> chunk(kChunk);
    for (;;) {
        const ssize_t got = ::read(source.value.get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CannotRead(from.string(), "read failed");
        }
        if (got == 0) {
            return out.commit();
        }
        if (!out.write(std::span(chunk.data(), static_cast<std::size_t>(got)))) {
            return out.lastFailure();
        }
    }
}

} // namespace loopsmith
