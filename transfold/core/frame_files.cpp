// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>
#include "transfold/core/bmp_writer.h"
#include "transfold/core/output_file.h"

namespace transfold {

QString FrameFileName(int frame)
{
    return QStringLiteral("fade%1.bmp").arg(frame + 1, 2, 10, QLatin1Char('0'));
}

Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames)
{
    if (frames.empty()) {
        return Status{StatusCode::NothingToSave,
                      QStringLiteral("%1: no frames to save; draw a sequence first").arg(folder)};
    }
    const QDir dir(folder);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (frames[k].isNull()) {
            return Status{StatusCode::NothingToSave,
                          QStringLiteral("%1: nothing to write (the frame is empty)")
                              .arg(dir.absoluteFilePath(FrameFileName(static_cast<int>(k))))};
        }
    }
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        return Status{StatusCode::NotAFolder, QStringLiteral("%1: exists and is not a folder").arg(folder)};
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        return Status{StatusCode::Unwritable, QStringLiteral("%1: cannot create the folder").arg(folder)};
    }
    // Every file is complete under its temporary name before any is renamed into place.
    std::vector<std::unique_ptr<OutputFile>> files;
    QStringList paths;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const QString path = dir.absoluteFilePath(FrameFileName(static_cast<int>(k)));
        auto file = std::make_unique<OutputFile>(path);
        if (Status opened = file->open(); !opened.ok()) {
            return opened;
        }
        if (Status written = file->write(EncodeBmp(frames[k])); !written.ok()) {
            return written;
        }
        files.push_back(std::move(file));
        paths << path;
    }
    for (const auto& file : files) {
        if (Status committed = file->commit(); !committed.ok()) {
            return committed;
        }
    }
    return paths;
}

} // namespace transfold
