// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "loopsmith/core/interrupt_cleanup.h"

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
// Runs at least this long (a frame's image data, say) go out as they stand, together with what
// is buffered in one call, instead of being copied into the buffer first.
constexpr std::size_t kPassedThroughBytes = 1 << 13;
// The most one call of writeFrom() asks the system to copy, below what one call can move.
constexpr std::size_t kMostPerCopy = std::size_t{1} << 30;

std::string ReasonOf(int code)
{
    return std::generic_category().message(code);
}

// As many links as the system itself follows in one name.
constexpr int kMostLinks = 40;

// What an output name stands for: the file at the end of its symbolic links (which need not
// exist yet, so a dangling link's target is created and the link stays), or one of this
// process's open descriptors when the name is /dev/stdout, /dev/fd/N or /proc/self/fd/N.
struct OutputName {
    fs::path file;
    std::optional<int> descriptor;
    int error = 0;        // ELOOP when the links do not end
    fs::path plantedLink; // a link that must not be followed (see MayFollow)
};

// A file that someone else put into a world-writable sticky folder: one that belongs to neither
// the caller nor the folder's owner. The folder's status unknown counts as such a folder.
bool IsPlanted(const fs::path& file, const struct stat& fileInfo)
{
    struct stat folder = {};
    const fs::path holder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::stat(holder.c_str(), &folder) != 0) {
        return true;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && fileInfo.st_uid != ::geteuid() && fileInfo.st_uid != folder.st_uid;
}

// The kernel's rule for renaming over a file in a world-writable sticky folder: only its owner,
// the folder's owner or root may. Another user's file there is refused before anything is
// written, so that no temporary file or kept copy is left beside a file that cannot be replaced.
bool MayReplace(const fs::path& file, const struct stat& fileInfo)
{
    struct stat folder = {};
    const fs::path holder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::stat(holder.c_str(), &folder) != 0) {
        return true; // the rename says why, if it fails
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    const uid_t caller = ::geteuid();
    return !shared || caller == 0 || fileInfo.st_uid == caller || folder.st_uid == caller;
}

// The error number of reading the status of the folder that holds `file`, or 0: a link or a
// special file there is refused, and the message says why.
int FolderStatusError(const fs::path& file)
{
    struct stat folder = {};
    const fs::path holder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::stat(holder.c_str(), &folder) == 0 ? 0 : errno;
}

std::string FolderOf(const fs::path& file)
{
    return (file.has_parent_path() ? file.parent_path() : fs::path(".")).string();
}

// The kernel's own rule for links in shared folders (fs.protected_symlinks), applied here since
// the link is read rather than opened: a link in a world-writable sticky folder such as /tmp is
// followed only when it belongs to the caller or to the folder's owner, so that nobody can
// redirect the write into a file of their choosing by planting a link.
bool MayFollow(const fs::path& link, const struct stat& linkInfo)
{
    return !IsPlanted(link, linkInfo);
}

// What a special file is, as messages name it.
std::string KindOf(const struct stat& info)
{
    if (S_ISFIFO(info.st_mode)) {
        return "FIFO";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "device";
    }
    return S_ISSOCK(info.st_mode) ? "socket" : "special file";
}

// N when `path` is entry N of this process's (or this thread's) folder of descriptors.
std::optional<int> DescriptorNamed(const fs::path& path)
{
    std::error_code ec;
    const fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
    if (ec) {
        return std::nullopt;
    }
    const fs::path process = fs::path("/proc") / std::to_string(::getpid());
    if (folder != process / "fd" && folder != process / "task" / std::to_string(::gettid()) / "fd") {
        return std::nullopt;
    }
    const std::string name = path.filename().string();
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || descriptor < 0) {
        return std::nullopt;
    }
    return descriptor;
}

// The parts of `path` after its root, in order; empty parts (of a doubled or trailing slash) and
// "." left out.
std::vector<fs::path> PartsOf(const fs::path& path)
{
    std::vector<fs::path> parts;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

// Follows the links of `target` part by part, as the system does when it opens the name, so that
// a link anywhere in it (a planted "frames" in "/tmp/shared/frames/out.gif") meets MayFollow, not
// only one at its end. The folders walked through hold no link that was not checked: a link's
// own parts are walked in its place.
OutputName Resolve(const fs::path& target)
{
    fs::path done = target.root_path();
    std::vector<fs::path> rest = PartsOf(target);
    std::reverse(rest.begin(), rest.end()); // the next part is at the back
    int hops = 0;
    while (!rest.empty()) {
        const fs::path current = done / rest.back();
        rest.pop_back();
        if (rest.empty()) {
            if (const auto descriptor = DescriptorNamed(current)) {
                return {current, descriptor, 0, {}};
            }
        }
        struct stat info = {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            // not a link, or nothing there yet: the rest is named as it stands
            done = current;
            continue;
        }
        if (!MayFollow(current, info)) {
            return {current, std::nullopt, 0, current};
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) {
            return {current, std::nullopt, 0, {}};
        }
        if (++hops > kMostLinks) {
            return {current, std::nullopt, ELOOP, {}};
        }
        // a relative link is read from the folder that holds it
        if (next.is_absolute()) {
            done = next.root_path();
        }
        std::vector<fs::path> parts = PartsOf(next);
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    }
    return {done.empty() ? fs::path(".") : done, std::nullopt, 0, {}};
}

// The temporary name's start when the output's own name leaves no room for its longer form.
constexpr const char* kShortTemporaryStem = ".tmp-";

std::string RandomSuffix()
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 35);
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kDigits[pick(generator)];
    }
    return suffix;
}

// The error number of a write call that returned `done`: errno when it failed (EINTR when a
// signal interrupted it before it wrote anything), EIO when it took no byte, 0 when it wrote some.
int WriteError(ssize_t done)
{
    if (done < 0) {
        return errno;
    }
    return done == 0 ? EIO : 0;
}

// Every byte written, through interruptions and short writes; 0, or the error number. With an
// `offset` the bytes go there (pwrite) and the file position does not move.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::optional<off_t> offset = std::nullopt)
{
    while (size > 0) {
        const ssize_t done = offset ? ::pwrite(fd, data, size, *offset) : ::write(fd, data, size);
        const int error = WriteError(done);
        if (error == EINTR) {
            continue;
        }
        if (error != 0) {
            return error;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
        if (offset) {
            *offset += done;
        }
    }
    return 0;
}

// `first` then `second`, in one system call where the system takes them whole; 0, or the error
// number.
int WriteBoth(int fd, std::span<const std::uint8_t> first, std::span<const std::uint8_t> second)
{
    while (!first.empty()) {
        iovec parts[2] = {{const_cast<std::uint8_t*>(first.data()), first.size()},
                          {const_cast<std::uint8_t*>(second.data()), second.size()}};
        const ssize_t done = ::writev(fd, parts, 2);
        const int error = WriteError(done);
        if (error == EINTR) {
            continue;
        }
        if (error != 0) {
            return error;
        }
        const auto taken = static_cast<std::size_t>(done);
        if (taken < first.size()) {
            first = first.subspan(taken);
        } else {
            second = second.subspan(taken - first.size());
            first = {};
        }
    }
    return WriteAll(fd, second.data(), second.size());
}

} // namespace

AtomicFile::~AtomicFile()
{
    discard();
}

Status AtomicFile::lastFailure() const
{
    if (m_error.empty()) {
        return Failure(ErrorCode::CannotWrite, "cannot write " + m_name + ": the file is not open");
    }
    return Failure(ErrorCode::CannotWrite, m_error);
}

Status AtomicFile::fail(const std::string& what, int code)
{
    m_error = "cannot write " + m_name + ": " + what;
    if (code != 0) {
        m_error += ": " + ReasonOf(code);
    }
    discard();
    return lastFailure();
}

Status AtomicFile::open(const fs::path& target)
{
    discard();
    m_error.clear();
    m_name = target.string();
    if (target.empty()) {
        return fail("no file name given", 0);
    }
    // "out.gif/", "out.gif/." or "a/..": the system takes such a name as a folder, never as the
    // file out.gif, so it is refused rather than written over that file
    if (const fs::path last = target.filename(); last.empty() || last == "." || last == "..") {
        return fail("the name ends in /, . or .., so it names a folder, not a file", 0);
    }
    PrepareForWriting();
    const OutputName name = Resolve(target);
    if (name.error != 0) {
        return fail("cannot follow its links", name.error);
    }
    if (!name.plantedLink.empty()) {
        if (const int error = FolderStatusError(name.plantedLink); error != 0) {
            return fail("the link " + name.plantedLink.string() +
                            " is not followed: the status of its folder " + FolderOf(name.plantedLink) +
                            " could not be read",
                        error);
        }
        return fail("the link " + name.plantedLink.string() +
                        " is not followed: it lies in a folder anyone may write to and belongs to neither "
                        "you nor the folder's owner",
                    0);
    }
    if (name.descriptor) {
        // the descriptor is written where it stands, as with "-o -": never replaced
        return openDescriptor(*name.descriptor);
    }
    struct stat existing = {};
    if (::stat(name.file.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return fail("it is a folder", 0);
        }
        if (!S_ISREG(existing.st_mode)) {
            if (const int error = FolderStatusError(name.file); error != 0) {
                return fail("the " + KindOf(existing) + " " + name.file.string() +
                                " is not opened: the status of its folder " + FolderOf(name.file) +
                                " could not be read",
                            error);
            }
            if (IsPlanted(name.file, existing)) {
                return fail("the " + KindOf(existing) + " " + name.file.string() +
                                " is not opened: it lies in a folder anyone may write to and belongs to "
                                "neither you nor the folder's owner",
                            0);
            }
            return openDirect(name.file);
        }
        if (!MayReplace(name.file, existing)) {
            return fail("the file " + name.file.string() +
                            " is not replaced: it lies in a folder anyone may write to and belongs to "
                            "another user",
                        0);
        }
    }
    m_target = name.file;
    // as cp and editors do, a file its owner made read-only is not replaced
    if (::access(m_target.c_str(), F_OK) == 0 && ::access(m_target.c_str(), W_OK) != 0) {
        m_error = m_name + " is not writable";
        discard();
        return lastFailure();
    }
    return openTemporary();
}

Status AtomicFile::openDirect(const fs::path& target)
{
    errno = 0;
    m_fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        return fail("cannot open it", errno);
    }
    m_direct = true;
    m_ownsFd = true;
    m_target = target;
    m_buffer.reserve(kBufferBytes);
    return {};
}

Status AtomicFile::openTemporary()
{
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    // ".NAME.tmp-XXXXXXXX" says whose it is; a name too long to take the 14 more bytes (or a
    // folder too deep for them) falls back to ".tmp-XXXXXXXX"
    std::string stem = ".";
    stem.append(m_target.filename().string()).append(".tmp-");
    bool shortened = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (stem + RandomSuffix());
        // an interrupt waits until the new file is known to the handler that removes it
        const HeldInterrupts held;
        errno = 0;
        // O_EXCL: created here and now, never an existing file
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int error = errno;
        if (fd >= 0) {
            m_cleanupSlot = RemoveOnInterrupt(candidate.string());
            m_fd = fd;
            m_ownsFd = true;
            m_temporary = candidate;
            m_buffer.reserve(kBufferBytes);
            return {};
        }
        if (error == ENAMETOOLONG && !shortened) {
            stem = kShortTemporaryStem;
            shortened = true;
            continue;
        }
        if (error != EEXIST) {
            return fail("cannot create a temporary file in " + folder.string(), error);
        }
    }
    return fail("cannot find a free temporary name in " + folder.string(), 0);
}

Status AtomicFile::openStream(int fd, std::string name)
{
    discard();
    m_error.clear();
    m_name = std::move(name);
    PrepareForWriting();
    return openDescriptor(fd);
}

Status AtomicFile::openDescriptor(int fd)
{
    if (fd < 0 || ::fcntl(fd, F_GETFD) < 0) {
        return fail("it is not open", EBADF);
    }
    m_fd = fd;
    m_direct = true;
    m_ownsFd = false;
    m_buffer.reserve(kBufferBytes);
    return {};
}

bool AtomicFile::flushBuffer()
{
    if (m_buffer.empty()) {
        return true;
    }
    const int error = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    if (error != 0) {
        fail("write failed", error);
        return false;
    }
    return true;
}

bool AtomicFile::write(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        return false;
    }
    if (bytes.size() >= kPassedThroughBytes) {
        const int error = WriteBoth(m_fd, m_buffer, bytes);
        m_buffer.clear();
        if (error != 0) {
            fail("write failed", error);
            return false;
        }
        return true;
    }
    if (m_buffer.size() + bytes.size() > kBufferBytes && !flushBuffer()) {
        return false;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return true;
}

bool AtomicFile::writeFrom(int source, std::uint64_t offset, std::size_t length)
{
    if (m_fd < 0 || !flushBuffer()) {
        return false;
    }
    if (!m_systemCopies) {
        return readAndWrite(source, offset, length);
    }
    while (length > 0) {
        auto at = static_cast<off_t>(offset);
        const ssize_t done = ::sendfile(m_fd, source, &at, std::min(length, kMostPerCopy));
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0 && (errno == EINVAL || errno == ENOSYS)) {
            m_systemCopies = false; // an output the system cannot copy into (one opened to append)
            return readAndWrite(source, offset, length);
        }
        if (done <= 0) {
            fail(done == 0 ? "the file copied from ended early" : "write failed", done == 0 ? 0 : errno);
            return false;
        }
        offset += static_cast<std::uint64_t>(done);
        length -= static_cast<std::size_t>(done);
    }
    return true;
}

bool AtomicFile::readAndWrite(int source, std::uint64_t offset, std::size_t length)
{
    m_copyBuffer.resize(kBufferBytes);
    while (length > 0) {
        const ssize_t got = ::pread(source, m_copyBuffer.data(), std::min(length, m_copyBuffer.size()),
                                    static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            fail(got == 0 ? "the file copied from ended early" : "read failed", got == 0 ? 0 : errno);
            return false;
        }
        if (const int error = WriteAll(m_fd, m_copyBuffer.data(), static_cast<std::size_t>(got));
            error != 0) {
            fail("write failed", error);
            return false;
        }
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

bool AtomicFile::patch(std::size_t offset, std::span<const std::uint8_t> bytes)
{
    if (!canPatch() || !flushBuffer()) {
        return false;
    }
    if (const int error = WriteAll(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        error != 0) {
        fail("write failed", error);
        return false;
    }
    return true;
}

void AtomicFile::closeDescriptor()
{
    if (m_fd >= 0 && m_ownsFd) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_ownsFd = false;
    m_direct = false;
    m_systemCopies = true;
    m_buffer.clear();
}

int AtomicFile::closeForCommit()
{
    const int fd = std::exchange(m_fd, -1);
    const bool owned = std::exchange(m_ownsFd, false);
    m_direct = false;
    return owned && ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

Status AtomicFile::commit()
{
    if (m_fd < 0) {
        return lastFailure();
    }
    if (!flushBuffer()) {
        return lastFailure();
    }
    const bool direct = m_direct;
    // the bytes reach the disk before the name does, so that a power cut cannot leave an empty
    // file under the old name; fdatasync writes the data and the size that reads them back,
    // leaving out only times the file's reader never needs
    if (!direct && ::fdatasync(m_fd) != 0) {
        return fail("write failed", errno);
    }
    if (const int error = closeForCommit(); error != 0) {
        return fail("write failed", error);
    }
    if (direct) {
        return {};
    }
    std::error_code ec;
    const auto old = fs::status(m_target, ec);
    if (!ec && fs::exists(old)) {
        fs::permissions(m_temporary, old.permissions(), ec); // keep the replaced file's mode
    }
    fs::rename(m_temporary, m_target, ec);
    if (ec) {
        return fail("cannot rename the temporary file over it", ec.value());
    }
    ForgetOnInterrupt(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_temporary.clear();
    return {};
}

void AtomicFile::discard()
{
    closeDescriptor();
    if (!m_temporary.empty()) {
        std::error_code ec;
        fs::remove(m_temporary, ec);
        m_temporary.clear();
    }
    ForgetOnInterrupt(m_cleanupSlot);
    m_cleanupSlot = -1;
}

} // namespace loopsmith
