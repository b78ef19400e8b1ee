// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/output_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "transfold/core/native_name.h"
#include "transfold/core/signals_held.h"

namespace transfold {

namespace {

// As many links as the kernel follows in one name before it gives ELOOP.
constexpr int kMostLinks = 40;

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Eight random characters of [0-9a-z] for a hidden name beside a file.
QByteArray RandomSuffix()
{
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
    QByteArray suffix(8, '\0');
    for (char& c : suffix) {
        c = kLetters[pick(generator)];
    }
    return suffix;
}

// A free hidden name beside `path` for `kind` ("tmp", "old"): ".NAME.kind-XXXXXXXX", or the shorter
// ".kind-XXXXXXXX" where the long one would pass the folder's longest name.
QByteArray SideName(const QByteArray& path, const char* kind, bool shortName)
{
    const QByteArray folder = FolderOf(path) + '/';
    if (shortName) {
        return folder + '.' + kind + '-' + RandomSuffix();
    }
    return folder + '.' + NameOf(path) + '.' + kind + '-' + RandomSuffix();
}

bool TooLongBeside(const QByteArray& path)
{
    const long most = ::pathconf(FolderOf(path).constData(), _PC_NAME_MAX);
    // the dot before the name, ".tmp-" and the eight characters
    return NameOf(path).size() + 14 > (most > 0 ? most : NAME_MAX);
}

// Every byte to `fd`, retrying short writes; the errno of the failure, or 0.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        at += written;
        left -= written;
    }
    return 0;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsSharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

QString StatusUnreadable(const QByteArray& folder, int error)
{
    return QStringLiteral("the status of its folder %1 could not be read (%2)")
        .arg(NameFromNative(folder), SystemReason(error));
}

// The rule of the kernel's protected_symlinks, for a link anywhere in a name: a link in a
// world-writable sticky folder is only followed when it belongs to the caller or to the folder's
// owner. Empty when `link` (in `folder`) may be followed, else why not; a folder whose status
// cannot be read follows nothing.
QString PlantedLinkRefusal(const QByteArray& folder, const QByteArray& link, const struct stat& linkInfo)
{
    struct stat holder {};
    if (::stat(folder.constData(), &holder) != 0) {
        return QStringLiteral("%1 is a symbolic link that is not followed: %2")
            .arg(NameFromNative(link), StatusUnreadable(folder, errno));
    }
    if (IsSharedFolder(holder) && linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != holder.st_uid) {
        return QStringLiteral("%1 is a symbolic link of another user in a shared folder; it is not followed")
            .arg(NameFromNative(link));
    }
    return {};
}

// The same rule for a FIFO or a device, which would block or take the bytes of whoever planted it
// (the kernel's protected_fifos): one in a world-writable sticky folder that belongs to neither the
// caller nor the folder's owner is not opened. Empty when `target` may be opened, else why not.
QString PlantedSpecialRefusal(const QByteArray& target, const struct stat& info)
{
    struct stat holder {};
    const QByteArray folder = FolderOf(target);
    if (::stat(folder.constData(), &holder) != 0) {
        return StatusUnreadable(folder, errno);
    }
    if (!IsSharedFolder(holder) || info.st_uid == ::geteuid() || info.st_uid == holder.st_uid) {
        return {};
    }
    const QString kind = S_ISFIFO(info.st_mode) ? QStringLiteral("a FIFO") : QStringLiteral("a device");
    return QStringLiteral("%1 is %2 of another user in a shared folder; it is not opened")
        .arg(NameFromNative(target), kind);
}

// The kernel's rule for renaming over a file in a world-writable sticky folder: only its owner,
// the folder's owner or root may. Another user's file there is refused before anything is
// written, so that no temporary file or kept copy is left beside a file that cannot be replaced.
// Empty when `target` may be replaced, else why not.
QString UnreplaceableRefusal(const QByteArray& target, const struct stat& info)
{
    struct stat holder {};
    if (::stat(FolderOf(target).constData(), &holder) != 0) {
        return {}; // the rename says why, if it fails
    }
    const uid_t caller = ::geteuid();
    if (!IsSharedFolder(holder) || caller == 0 || info.st_uid == caller || holder.st_uid == caller) {
        return {};
    }
    return QStringLiteral("%1 is a file of another user in a shared folder; it is not replaced")
        .arg(NameFromNative(target));
}

// The current folder; nothing, with errno set, when it was removed or cannot be read (a relative
// name then leads nowhere, and is never taken from the root folder instead).
std::optional<QByteArray> CurrentFolder()
{
    QByteArray folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), static_cast<size_t>(folder.size())) == nullptr) {
        return std::nullopt;
    }
    return QByteArray(folder.constData());
}

// What the link `link` holds; nothing, with errno set, when it cannot be read.
std::optional<QByteArray> LinkText(const QByteArray& link)
{
    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.constData(), text.data(), static_cast<size_t>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    text.truncate(length);
    return text;
}

} // namespace

FollowedName FollowLinks(const QByteArray& name)
{
    // the parts still to walk, the next one last
    QByteArray absolute = name;
    if (!name.startsWith('/')) {
        const std::optional<QByteArray> current = CurrentFolder();
        if (!current) {
            return {name, QStringLiteral("the current folder cannot be found (%1)").arg(SystemReason(errno)),
                    false};
        }
        absolute = *current + '/' + name;
    }
    QList<QByteArray> rest = absolute.split('/');
    std::reverse(rest.begin(), rest.end());
    QByteArray done; // the walked part, free of links; empty for the root folder
    int links = 0;
    while (!rest.isEmpty()) {
        const QByteArray part = rest.takeLast();
        if (part.isEmpty() || part == ".") {
            continue;
        }
        if (part == "..") {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf('/')));
            continue;
        }
        const QByteArray at = done + '/' + part;
        struct stat info {};
        if (::lstat(at.constData(), &info) != 0) {
            // not there (yet): nothing below it can be a link, so the rest stands as written
            done = at;
            for (auto it = rest.crbegin(); it != rest.crend(); ++it) {
                done += '/' + *it;
            }
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            done = at;
            continue;
        }
        if (QString why = PlantedLinkRefusal(done.isEmpty() ? QByteArrayLiteral("/") : done, at, info);
            !why.isEmpty()) {
            return {at, why, false};
        }
        if (++links > kMostLinks) {
            return {at, QString(), true};
        }
        const std::optional<QByteArray> next = LinkText(at);
        if (!next) {
            return {at, SystemReason(errno), false};
        }
        if (next->startsWith('/')) {
            done.clear(); // walked again from the root
        }
        QList<QByteArray> parts = next->split('/');
        std::reverse(parts.begin(), parts.end());
        rest += parts; // the link's own parts are walked in its place
    }
    return {done.isEmpty() ? QByteArrayLiteral("/") : done, QString(), false};
}

namespace {

// Syncs a folder so that the renames in it are on the disk too; a folder that cannot be synced
// (some file systems refuse) leaves the files in place all the same.
void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An earlier file kept under a hidden name while a set is put in place, to be put back on failure.
struct KeptAside {
    QByteArray name;    // where the file was
    QByteArray aside;   // where it is kept; empty when nothing was there
    bool moved = false; // renamed away (the name is empty meanwhile), not linked
};

// Keeps the existing file `name` under a hidden name: a second hard link where the file system
// allows one (the name keeps its file), else renamed away. The errno of a failure, or 0.
int KeepAside(const QByteArray& name, bool move, KeptAside& kept)
{
    kept.name = name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray aside = SideName(name, "old", TooLongBeside(name));
        int result = -1;
        if (!move) {
            result = ::link(name.constData(), aside.constData());
            if (result != 0 && errno != EEXIST) {
                move = true; // no hard links here: the file is renamed away instead
            }
        }
        if (move) {
            struct stat taken {};
            if (::lstat(aside.constData(), &taken) == 0) {
                continue;
            }
            result = ::rename(name.constData(), aside.constData());
        }
        if (result == 0) {
            kept.aside = aside;
            kept.moved = move;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Puts a kept file back under its name; a new file put there (none was) is removed. The errno of
// a failure, or 0.
int PutBack(const KeptAside& kept)
{
    if (kept.aside.isEmpty()) {
        return ::unlink(kept.name.constData()) == 0 || errno == ENOENT ? 0 : errno;
    }
    return ::rename(kept.aside.constData(), kept.name.constData()) == 0 ? 0 : errno;
}

// Puts every kept file back, the last kept first, and adds to `failed` what could not be undone:
// where each earlier file that stays under its hidden name is, so that the user can put it back
// (nothing ever removes it), and each new file that stays where no file was.
Status PutBackAll(const std::vector<KeptAside>& kept, Status failed)
{
    QStringList left;
    int firstError = 0;
    for (auto at = kept.crbegin(); at != kept.crend(); ++at) {
        const int error = PutBack(*at);
        if (error == 0) {
            continue;
        }
        firstError = firstError != 0 ? firstError : error;
        const QString name = NameFromNative(at->name);
        if (at->aside.isEmpty()) {
            left.prepend(QStringLiteral("the new %1 stays where no file was").arg(name));
        } else {
            left.prepend(
                QStringLiteral("the earlier %1 is kept as %2").arg(name, NameFromNative(NameOf(at->aside))));
        }
    }
    if (left.isEmpty()) {
        return failed;
    }
    return {failed.code(),
            QStringLiteral("%1; putting the earlier files back failed too (%2), so the files are not as they "
                           "were: %3")
                .arg(failed.message(), SystemReason(firstError), left.join(QStringLiteral("; ")))};
}

} // namespace

OutputFile::OutputFile(QString path, QString neverSource)
    : m_path(std::move(path)),
      m_source(std::move(neverSource))
{}

OutputFile::~OutputFile()
{
    abandon();
}

void OutputFile::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty() && !m_done) {
        ::unlink(m_temporary.constData());
        ForgetTemporaryFile(m_slot);
        m_slot = -1;
        m_temporary.clear();
    }
}

Status OutputFile::failure(const QString& cause)
{
    m_failed = true;
    abandon();
    const QString reason = cause.isEmpty() ? QStringLiteral("Unknown error") : cause;
    if (m_source.isEmpty()) {
        return {StatusCode::Unwritable, QStringLiteral("%1: cannot write (%2)").arg(m_path, reason)};
    }
    return {StatusCode::Unwritable, QStringLiteral("%1: cannot write %2 (%3)").arg(m_source, m_path, reason)};
}

Status OutputFile::failure(int error)
{
    return failure(SystemReason(error));
}

// Follows the links of every part of the name to the file that gets the bytes, refusing planted
// ones and loops.
Status OutputFile::resolveTarget(QByteArray& target)
{
    const FollowedName followed = FollowLinks(NativeName(m_path));
    if (followed.loop) {
        return failure(QStringLiteral("%1 is a loop of symbolic links; left as it is").arg(m_path));
    }
    if (!followed.refusal.isEmpty()) {
        return failure(followed.refusal);
    }
    target = followed.path;
    return {};
}

Status OutputFile::openTemporary(const QByteArray& target, bool exists, unsigned mode)
{
    bool shortName = TooLongBeside(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = SideName(target, "tmp", shortName);
        int error = 0;
        {
            // made and registered for the signal cleanup in one step, so an interrupt never leaves it
            const SignalsHeld held;
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            error = errno;
            if (m_fd >= 0) {
                m_temporary = name;
                m_slot = RegisterTemporaryFile(name);
            }
        }
        if (m_fd >= 0) {
            break;
        }
        errno = error;
        if (errno == ENAMETOOLONG && !shortName) {
            shortName = true;
        } else if (errno != EEXIST) {
            return failure(errno);
        }
    }
    if (m_fd < 0) {
        return failure(EEXIST);
    }
    if (::fchmod(m_fd, exists ? (mode & 07777) : NewFileMode()) != 0) {
        return failure(errno);
    }
    return {};
}

Status OutputFile::open()
{
    // "out.gif/", "out.gif/." or "a/..": the system takes such a name as a folder, never as the
    // file out.gif, so it is refused rather than written over that file
    if (const QString last = m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
        last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..")) {
        return failure(QStringLiteral("the name ends in /, . or .., so it names a folder, not a file"));
    }
    QByteArray target;
    if (Status resolved = resolveTarget(target); !resolved.ok()) {
        return resolved;
    }
    m_target = target;
    const QString prefix = m_source.isEmpty() ? QString() : m_source + QStringLiteral(": ");
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        m_failed = true;
        if (!m_source.isEmpty()) {
            return failure(QStringLiteral("it is a folder"));
        }
        return {StatusCode::Unwritable, QStringLiteral("%1 is a folder").arg(m_path)};
    }
    if (exists && !m_source.isEmpty()) {
        struct stat source {};
        if (::stat(NativeName(m_source).constData(), &source) == 0 && source.st_dev == existing.st_dev &&
            source.st_ino == existing.st_ino) {
            return failure(QStringLiteral("it is the file being converted"));
        }
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        m_failed = true;
        return {StatusCode::Unwritable, QStringLiteral("%1%2 is not writable").arg(prefix, m_path)};
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // checked before the open, which would wait for a FIFO's reader
        if (const QString why = PlantedSpecialRefusal(target, existing); !why.isEmpty()) {
            return failure(why);
        }
        m_direct = true;
        m_fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        return m_fd < 0 ? failure(errno) : Status();
    }
    if (exists) {
        if (const QString why = UnreplaceableRefusal(target, existing); !why.isEmpty()) {
            return failure(why);
        }
    }
    return openTemporary(target, exists, existing.st_mode);
}

Status OutputFile::write(const QByteArray& bytes)
{
    if (m_fd < 0 || m_failed || m_synced) {
        return failure(QStringLiteral("the file is not open"));
    }
    if (const int error = WriteAll(m_fd, bytes); error != 0) {
        return failure(error);
    }
    return {};
}

Status OutputFile::sync()
{
    if (m_synced) {
        return {};
    }
    if (m_fd < 0 || m_failed) {
        return failure(QStringLiteral("the file is not open"));
    }
    // on the disk before it takes the name, so that a power cut cannot leave an empty file there
    if (!m_direct && ::fsync(m_fd) != 0) {
        return failure(errno);
    }
    if (struct stat info{}; !m_direct && ::fstat(m_fd, &info) == 0) {
        m_stamp = FileStamp{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        return failure(errno);
    }
    m_synced = true;
    return {};
}

Status OutputFile::commit()
{
    if (Status synced = sync(); !synced.ok()) {
        return synced;
    }
    if (m_direct || m_done) {
        m_done = true;
        return {};
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        return failure(errno);
    }
    m_done = true;
    ForgetTemporaryFile(m_slot);
    m_slot = -1;
    SyncFolder(FolderOf(m_target));
    return {};
}

Status CommitTogether(std::span<OutputFile* const> files, const QStringList& removals)
{
    for (OutputFile* file : files) {
        if (Status synced = file->sync(); !synced.ok()) {
            return synced;
        }
    }
    Status status;
    std::vector<KeptAside> kept;
    const auto undo = [&](Status failed) { return PutBackAll(kept, std::move(failed)); };
    SignalsHeld held;
    for (const QString& removal : removals) {
        KeptAside aside;
        const int error = KeepAside(NativeName(removal), true, aside);
        if (error == ENOENT) {
            continue; // gone already
        }
        if (error != 0) {
            return undo({StatusCode::Unwritable,
                         QStringLiteral("%1: cannot remove (%2)").arg(removal, SystemReason(error))});
        }
        kept.push_back(aside);
    }
    for (OutputFile* file : files) {
        if (file->m_direct) {
            file->m_done = true;
            continue;
        }
        KeptAside aside;
        aside.name = file->m_target;
        struct stat existing {};
        if (::lstat(file->m_target.constData(), &existing) == 0) {
            if (const int error = KeepAside(file->m_target, false, aside); error != 0) {
                return undo(file->failure(error));
            }
        }
        if (::rename(file->m_temporary.constData(), file->m_target.constData()) != 0) {
            const int error = errno;
            if (aside.moved) {
                kept.push_back(aside); // the name is empty: the earlier file goes back with the others
            } else if (!aside.aside.isEmpty()) {
                ::unlink(aside.aside.constData()); // the name still holds the earlier file
            }
            return undo(file->failure(error));
        }
        // the temporary name is free again, and a file kept aside may take it: nothing removes it now
        ForgetTemporaryFile(file->m_slot);
        file->m_slot = -1;
        file->m_temporary.clear();
        kept.push_back(aside);
    }
    // every new file is in place: the earlier ones kept aside go, and with them the removals
    QList<QByteArray> folders;
    for (const KeptAside& aside : kept) {
        if (!aside.aside.isEmpty()) {
            ::unlink(aside.aside.constData());
        }
        if (!folders.contains(FolderOf(aside.name))) {
            folders << FolderOf(aside.name);
        }
    }
    for (OutputFile* file : files) {
        file->m_done = true; // the renamed ones' temporary names were forgotten as each took its place
    }
    for (const QByteArray& folder : folders) {
        SyncFolder(folder);
    }
    // the window ends by a signal held meanwhile once the hold ends; a command's run tells of it
    if (SignalsHeld::signalsEndAfterPlacing()) {
        return status;
    }
    if (const int signal = held.takePending(); signal != 0) {
        status.addWarning(QStringLiteral("%1 arrived while the files were put in place; it waited until "
                                         "all of them were complete and in place")
                              .arg(QString::fromLatin1(SignalName(signal))));
    }
    return status;
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes, const QString& neverSource)
{
    OutputFile file(path, neverSource);
    if (Status s = file.open(); !s.ok()) {
        return s;
    }
    if (Status s = file.write(bytes); !s.ok()) {
        return s;
    }
    return file.commit();
}

} // namespace transfold
