#include "frame_files.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <vector>
#include "bmp_writer.h"

namespace transfold {

QString FrameFileName(int frame)
{
    return QStringLiteral("fade%1.bmp").arg(frame + 1, 2, 10, QLatin1Char('0'));
}

SaveResult SaveFrameFiles(const QString& folder, std::span<const Picture> frames)
{
    SaveResult result;
    if (frames.empty()) {
        result.message = QStringLiteral("%1: no frames to save; draw a sequence first").arg(folder);
        return result;
    }
    const QDir dir(folder);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (frames[k].isNull()) {
            result.message = QStringLiteral("%1: nothing to write (the frame is empty)")
                                 .arg(dir.absoluteFilePath(FrameFileName(static_cast<int>(k))));
            return result;
        }
    }
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        result.message = QStringLiteral("%1: exists and is not a folder").arg(folder);
        return result;
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        result.message = QStringLiteral("%1: cannot create the folder").arg(folder);
        return result;
    }
    // Every file is complete under its temporary name before any is renamed into place.
    std::vector<std::unique_ptr<QSaveFile>> files;
    QStringList paths;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const QString path = dir.absoluteFilePath(FrameFileName(static_cast<int>(k)));
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(false);
        const QByteArray bytes = EncodeBmp(frames[k]);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
            result.message = QStringLiteral("%1: cannot write (%2)").arg(path, file->errorString());
            return result;
        }
        files.push_back(std::move(file));
        paths << path;
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!files[k]->commit()) {
            result.message = QStringLiteral("%1: cannot write (%2)")
                                 .arg(paths[static_cast<qsizetype>(k)], files[k]->errorString());
            return result;
        }
    }
    result.ok = true;
    result.written = paths;
    return result;
}

} // namespace transfold
