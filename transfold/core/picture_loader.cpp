// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/picture_loader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>

#include "transfold/core/native_name.h"

namespace transfold {

namespace {

// Surfaces hold no alpha: a picture with transparency is shown over white.
Picture Opaque(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return Picture(image);
    }
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return Picture(opaque);
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole file, read through its own bytes' name; empty with `error` set on failure.
QByteArray ReadWhole(int fd, qint64 size, int& error)
{
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            return {};
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

// The warnings an image plug-in gives while it decodes on this thread: libjpeg reports a file that
// ends early ("Premature end of JPEG file") or damaged data only this way, and still hands back a
// picture (grey where the data was missing).
thread_local QStringList* t_decoderWarnings = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void CollectDecoderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_decoderWarnings != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
        *t_decoderWarnings << message;
        return;
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

// The image plug-ins' warnings stay on even where logging rules turn them off, since they are the
// only report of a damaged picture.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void KeepImageWarnings(QLoggingCategory* category)
{
    if (g_previousFilter != nullptr) {
        g_previousFilter(category);
    }
    if (qstrncmp(category->categoryName(), "qt.gui.imageio", 14) == 0) {
        category->setEnabled(QtWarningMsg, true);
    }
}

class DecoderWarnings {
public:
    DecoderWarnings()
    {
        static const bool filtered = [] {
            g_previousFilter = QLoggingCategory::installFilter(KeepImageWarnings);
            return true;
        }();
        (void)filtered;
        t_decoderWarnings = &m_warnings;
        m_previous = qInstallMessageHandler(CollectDecoderWarning);
        g_previousHandler = m_previous;
    }
    ~DecoderWarnings()
    {
        qInstallMessageHandler(m_previous);
        t_decoderWarnings = nullptr;
    }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;
    const QStringList& list() const { return m_warnings; }

private:
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};

Result<Picture> DecodeOther(const QString& path, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Qt's default of 128 MB refuses photos from about 32 megapixels on; a master only ever shows a
    // picture stretched, so anything a camera makes is welcome, and beyond that a clear refusal.
    reader.setAllocationLimit(kPictureMemoryLimitMb);
    QSize size;
    QImage image;
    QStringList warnings;
    {
        const DecoderWarnings collected;
        size = reader.size(); // from the header, before decoding
        image = reader.read();
        warnings = collected.list();
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (size.isValid() &&
            static_cast<double>(size.width()) * size.height() * 4 > kPictureMemoryLimitMb * 1048576.0) {
            return Status{StatusCode::Unreadable,
                          QStringLiteral("%1: %2").arg(path, TooLargeCause(size.width(), size.height()))};
        }
        return Status{StatusCode::Unreadable,
                      QStringLiteral("%1: cannot read the picture (%2)").arg(path, reader.errorString())};
    }
    if (!warnings.isEmpty()) {
        return Status{StatusCode::Unreadable, QStringLiteral("%1: the picture is damaged or cut short (%2)")
                                                  .arg(path, warnings.first().trimmed())};
    }
    return Opaque(image);
}

} // namespace

bool IsRefusedPictureName(const QString& path)
{
    return path.right(3).toLower() == QStringLiteral("gif");
}

Result<Picture> LoadPicture(const QString& path)
{
    if (IsRefusedPictureName(path)) {
        return Status{StatusCode::RefusedGif,
                      QStringLiteral("%1: GIF files are not taken as master pictures").arg(path)};
    }
    const QByteArray native = NativeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT) {
            return Status{StatusCode::Unreadable, QStringLiteral("%1: no such file").arg(path)};
        }
        return Status{StatusCode::Unreadable, QStringLiteral("%1: %2").arg(path, SystemReason(errno))};
    }
    if (!S_ISREG(info.st_mode)) {
        return Status{StatusCode::Unreadable, QStringLiteral("%1: not a file").arg(path)};
    }
    char head[2] = {};
    // opened without waiting and checked again, so that a FIFO put in the file's place since the
    // check above cannot hold the load for ever
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return Status{StatusCode::Unreadable, QStringLiteral("%1: not a file").arg(path)};
    }
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd < 0 || ::read(fd, head, 2) < 0) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        return Status{StatusCode::Unreadable, QStringLiteral("%1: %2").arg(path, SystemReason(error))};
    }
    if (LooksLikeBmp(QByteArrayView(head, 2))) {
        ::close(fd);
        Result<QImage> bmp = ReadBmpFile(path);
        if (!bmp.ok()) {
            return Status{StatusCode::Unreadable, bmp.message()};
        }
        return Opaque(bmp.value());
    }
    // a file larger than the largest decoded picture holds no picture this program takes
    if (info.st_size > static_cast<qint64>(kPictureMemoryLimitMb) * 1048576) {
        ::close(fd);
        return Status{
            StatusCode::Unreadable,
            QStringLiteral("%1: the file is too large (at most %2 MB)").arg(path).arg(kPictureMemoryLimitMb)};
    }
    int error = 0;
    ::lseek(fd, 0, SEEK_SET);
    QByteArray bytes = ReadWhole(fd, info.st_size, error);
    ::close(fd);
    if (error != 0) {
        return Status{StatusCode::Unreadable, QStringLiteral("%1: %2").arg(path, SystemReason(error))};
    }
    return DecodeOther(path, std::move(bytes));
}

} // namespace transfold
