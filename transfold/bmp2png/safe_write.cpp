#include "transfold/bmp2png/safe_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bmp2png {

namespace {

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

} // namespace

Status WriteFileSafely(const QString& sourcePath, const QString& target, const QByteArray& bytes)
{
    const auto fail = [&](const QString& cause) {
        return Status{StatusCode::Unwritable,
                      QStringLiteral("%1: cannot write %2 (%3)").arg(sourcePath, target, cause)};
    };
    const QString path = LinkTarget(target);
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir()) {
            return fail(QStringLiteral("it is a folder"));
        }
        if (!info.isWritable()) {
            return Status{StatusCode::Unwritable,
                          QStringLiteral("%1: %2 is not writable").arg(sourcePath, target)};
        }
        if (!info.isFile()) {
            QFile device(path);
            if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                return fail(device.errorString());
            }
            if (device.write(bytes) != bytes.size()) {
                return fail(device.errorString());
            }
            device.close();
            return {};
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    // every byte must have reached the file before the rename: a buffered write that failed
    // shows only in flush()
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return fail(cause);
    }
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return {};
}

} // namespace bmp2png
