// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include "transfold/core/bmp_writer.h"
#include "transfold/core/output_file.h"

namespace transfold {

namespace {

// Makes `folder` and any missing folder above it. The value is the folders made, innermost last,
// or the errno of the first that could not be made.
struct MadeFolders {
    QStringList made;
    int error = 0;
};

MadeFolders MakeFolders(const QString& folder)
{
    MadeFolders result;
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    for (QString at = absolute; !QFileInfo(at).exists(); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (at == QFileInfo(at).path()) {
            break;
        }
    }
    for (const QString& path : missing) {
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST) {
            result.error = errno;
            return result;
        }
        result.made << path;
    }
    return result;
}

// Removes the folders MakeFolders made, innermost first, where they are still empty.
void RemoveFolders(const QStringList& made)
{
    for (auto at = made.crbegin(); at != made.crend(); ++at) {
        QDir().rmdir(*at);
    }
}

} // namespace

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
    std::vector<std::unique_ptr<OutputFile>> files;
    QStringList made;
    if (!info.exists()) {
        const MadeFolders folders = MakeFolders(folder);
        if (folders.error != 0) {
            RemoveFolders(folders.made);
            return Status{StatusCode::Unwritable,
                          QStringLiteral("%1: cannot create the folder (%2)")
                              .arg(folder, QString::fromLocal8Bit(std::strerror(folders.error)))};
        }
        made = folders.made;
    }
    // a failed save leaves no folder it made behind
    const auto fail = [&](Status status) {
        files.clear();
        RemoveFolders(made);
        return status;
    };
    // Every file is complete under its temporary name before any is renamed into place.
    QStringList paths;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const QString path = dir.absoluteFilePath(FrameFileName(static_cast<int>(k)));
        auto file = std::make_unique<OutputFile>(path);
        if (Status opened = file->open(); !opened.ok()) {
            file.reset();
            return fail(opened);
        }
        if (Status written = file->write(EncodeBmp(frames[k])); !written.ok()) {
            file.reset();
            return fail(written);
        }
        files.push_back(std::move(file));
        paths << path;
    }
    // an interrupt now would leave new frames beside old ones: it waits until all are renamed
    const SignalsHeld held;
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (Status committed = files[k]->commit(); !committed.ok()) {
            return fail(committed);
        }
    }
    return paths;
}

} // namespace transfold
