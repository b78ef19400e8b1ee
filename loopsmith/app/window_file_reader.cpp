// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/window_file_reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "loopsmith/app/gif_stream.h"

namespace loopsmith {

OpenedFile OpenRegularFile(const QString& path)
{
    return OpenRegularFile(QFile::encodeName(path));
}

OpenedFile OpenRegularFile(const QByteArray& path)
{
    OpenedFile opened;
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The kind of file is then asked of the
    // descriptor, so the answer is about the very file opened.
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        opened.error = QString::fromLocal8Bit(std::strerror(errno));
        return opened;
    }
    // A folder can be opened with O_RDONLY, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) {
        opened.error = QCoreApplication::translate("loopsmith", "a folder, not a file");
        return opened;
    }
    if (!S_ISREG(info.st_mode)) {
        opened.error = QCoreApplication::translate("loopsmith", "not a regular file");
        return opened;
    }
    // Set only after every check, so that ok() holds for regular files alone.
    opened.fd = std::move(fd);
    opened.size = static_cast<qint64>(info.st_size);
    return opened;
}

std::function<int(std::uint8_t*, int)> LimitedReader(int fd, std::uint64_t limit)
{
    // Shared, so that copies of the returned function draw on one budget. The function holds only
    // the number `fd`; the caller must keep it open.
    auto left = std::make_shared<std::uint64_t>(limit);
    return [fd, left](std::uint8_t* buffer, int wanted) {
        int done = 0;
        while (done<wanted&& * left> 0) {
            const auto chunk =
                static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(wanted - done), *left));
            // A read may give fewer bytes than asked, hence the loop. With a limit of 10, two
            // calls wanting 8 return 8 and then 2, and a third returns 0.
            const ssize_t count = ::read(fd, buffer + done, chunk);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            // An error ends the reading just as the end of the file does.
            if (count <= 0) {
                break;
            }
            done += static_cast<int>(count);
            *left -= static_cast<std::uint64_t>(count);
        }
        return done;
    };
}

std::optional<int> ReadControlIndex(const QString& path)
{
    return ReadControlIndex(QFile::encodeName(path));
}

std::optional<int> ReadControlIndex(const QByteArray& path)
{
    const OpenedFile opened = OpenRegularFile(path);
    if (!opened.ok()) {
        return std::nullopt;
    }
    // the head, the extensions before the first image and its descriptor are all that is read
    GifStream stream(LimitedReader(opened.fd.get(), std::uint64_t(opened.size)));
    if (!stream.nextImage()) {
        return std::nullopt;
    }
    return stream.lastControlIndexByte();
}

} // namespace loopsmith
