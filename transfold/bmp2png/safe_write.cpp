// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/safe_write.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bmp2png {

namespace {

// The temporary file being written, for the signal handler to remove; empty when there is none.
char g_temporary[4096];
volatile std::sig_atomic_t g_haveTemporary = 0;

extern "C" void RemoveTemporaryAndDie(int signal)
{
    if (g_haveTemporary != 0) {
        unlink(g_temporary);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a chain of symbolic links ends at (the path itself when it is no link); a dangling
// link gives the missing file it names, which is then created.
QString LinkTarget(const QString& path)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        current = info.symLinkTarget();
    }
    return current;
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
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    // a signal the caller ignores stays ignored: under nohup, or as a shell script's background
    // job, a hangup or an interrupt must not end the run
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, RemoveTemporaryAndDie) == SIG_IGN) {
            std::signal(signal, SIG_IGN);
        }
    }
    // past a file-size limit a write then fails with "File too large" and is cleaned up as usual
    std::signal(SIGXFSZ, SIG_IGN);
}

Status WriteFileSafely(const QString& sourcePath, const QString& target, const QByteArray& bytes)
{
    const auto fail = [&](const QString& cause) {
        return Status{StatusCode::Unwritable,
                      QStringLiteral("%1: cannot write %2 (%3)").arg(sourcePath, target, cause)};
    };
    const QString path = LinkTarget(target);
    const QByteArray native = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(native.constData(), &existing) == 0;
    if (exists) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == QFileInfo(sourcePath).canonicalFilePath()) {
            return fail(QStringLiteral("it is the file being converted"));
        }
        if (S_ISDIR(existing.st_mode)) {
            return fail(QStringLiteral("it is a folder"));
        }
        if (::access(native.constData(), W_OK) != 0) {
            return Status{StatusCode::Unwritable,
                          QStringLiteral("%1: %2 is not writable").arg(sourcePath, target)};
        }
        if (!S_ISREG(existing.st_mode)) {
            const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) {
                return fail(SystemReason(errno));
            }
            const int error = WriteAll(fd, bytes);
            const int closed = ::close(fd) == 0 ? 0 : errno;
            if (error != 0 || closed != 0) {
                return fail(SystemReason(error != 0 ? error : closed));
            }
            return {};
        }
    }
    const QFileInfo info(path);
    const QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                                 info.fileName() + QStringLiteral(".tmp-XXXXXX"));
    if (static_cast<size_t>(pattern.size()) >= sizeof g_temporary) {
        return fail(SystemReason(ENAMETOOLONG));
    }
    std::memcpy(g_temporary, pattern.constData(), static_cast<size_t>(pattern.size()) + 1);
    const int fd = ::mkstemp(g_temporary);
    if (fd < 0) {
        return fail(SystemReason(errno));
    }
    g_haveTemporary = 1;
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(g_temporary);
        g_haveTemporary = 0;
        return fail(SystemReason(error));
    };
    if (::fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode()) != 0) {
        return abandon(errno);
    }
    if (const int error = WriteAll(fd, bytes); error != 0) {
        return abandon(error);
    }
    // on the disk before it takes the name, so that a power cut cannot leave an empty file there
    if (::fsync(fd) != 0) {
        return abandon(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(g_temporary);
        g_haveTemporary = 0;
        return fail(SystemReason(error));
    }
    if (::rename(g_temporary, native.constData()) != 0) {
        const int error = errno;
        ::unlink(g_temporary);
        g_haveTemporary = 0;
        return fail(SystemReason(error));
    }
    g_haveTemporary = 0;
    return {};
}

} // namespace bmp2png
