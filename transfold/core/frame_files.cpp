// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>

#include "transfold/core/bmp_writer.h"
#include "transfold/core/native_name.h"
#include "transfold/core/signals_held.h"

namespace transfold {

namespace {

bool Exists(const QString& path, struct stat& info)
{
    return ::stat(NativeName(path).constData(), &info) == 0;
}

struct MadeFolders {
    QStringList made;
    QList<int> registrations; // the signal cleanup's slot of each
    int error = 0;
};

// Makes `folder` and any missing folder above it, each registered for the signal cleanup as it is
// made, so that an interrupt before the set is in place leaves no new empty folder behind. The value
// is the folders made, innermost last, with their registrations, or the errno of the first that
// could not be made.
MadeFolders MakeFolders(const QString& folder)
{
    MadeFolders result;
    const QString absolute = AbsoluteName(folder);
    QStringList missing;
    struct stat info {};
    for (QString at = absolute; !Exists(at, info); at = FolderOfName(at)) {
        missing.prepend(at);
        if (at == FolderOfName(at)) {
            break;
        }
    }
    for (const QString& path : missing) {
        const QByteArray native = NativeName(path);
        const SignalsHeld held;
        if (::mkdir(native.constData(), 0777) != 0) {
            if (errno == EEXIST) {
                continue; // made meanwhile by someone else: not ours to remove
            }
            result.error = errno;
            return result;
        }
        result.made << path;
        result.registrations << RegisterMadeFolder(native);
    }
    return result;
}

// Removes the folders MakeFolders made, innermost first, where they are still empty.
void RemoveFolders(const QStringList& made, const QList<int>& registrations)
{
    for (qsizetype k = made.size() - 1; k >= 0; --k) {
        ::rmdir(NativeName(made[k]).constData());
        ForgetMadeFolder(registrations[k]);
    }
}

// The folders stay (they hold the set): a later signal leaves them.
void KeepFolders(const QList<int>& registrations)
{
    for (const int slot : registrations) {
        ForgetMadeFolder(slot);
    }
}

} // namespace

QString FrameFileName(int frame, int count)
{
    return QStringLiteral("fade%1.bmp").arg(frame + 1, count >= 100 ? 3 : 2, 10, QLatin1Char('0'));
}

bool IsFrameSetName(const QString& name)
{
    static const QRegularExpression kName(QStringLiteral("^fade[0-9]{2,3}\\.(bmp|png|gif)$"));
    return kName.match(name).hasMatch();
}

FrameSetWriter::FrameSetWriter(QString folder, int count) : m_folder(std::move(folder)), m_count(count) {}

FrameSetWriter::~FrameSetWriter()
{
    if (!m_committed) {
        m_files.clear();
        RemoveFolders(m_madeFolders, m_folderSlots);
    }
}

// A failed set leaves no temporary file and no folder it made behind.
Status FrameSetWriter::fail(Status status)
{
    m_files.clear();
    RemoveFolders(m_madeFolders, m_folderSlots);
    m_madeFolders.clear();
    m_folderSlots.clear();
    m_begun = false; // nothing more is taken after a failure
    return status;
}

Status FrameSetWriter::begin()
{
    if (m_count < 1) {
        return {StatusCode::NothingToSave,
                QStringLiteral("%1: no frames to save; draw a sequence first").arg(m_folder)};
    }
    struct stat info {};
    if (Exists(m_folder, info) && !S_ISDIR(info.st_mode)) {
        return {StatusCode::NotAFolder, QStringLiteral("%1: exists and is not a folder").arg(m_folder)};
    }
    if (!Exists(m_folder, info)) {
        const MadeFolders folders = MakeFolders(m_folder);
        m_madeFolders = folders.made;
        m_folderSlots = folders.registrations;
        if (const int error = folders.error; error != 0) {
            return fail(
                {StatusCode::Unwritable, QStringLiteral("%1: cannot create the folder (%2)")
                                             .arg(m_folder, QString::fromLocal8Bit(std::strerror(error)))});
        }
    }
    m_begun = true;
    return {};
}

Status FrameSetWriter::add(const Picture& frame)
{
    const int k = static_cast<int>(m_paths.size());
    const QString path = NameInFolder(AbsoluteName(m_folder), FrameFileName(k, m_count));
    if (!m_begun || k >= m_count) {
        return fail({StatusCode::NothingToSave, QStringLiteral("%1: not a frame of this set").arg(path)});
    }
    if (frame.isNull()) {
        return fail({StatusCode::NothingToSave,
                     QStringLiteral("%1: nothing to write (the frame is empty)").arg(path)});
    }
    auto file = std::make_unique<OutputFile>(path);
    if (Status opened = file->open(); !opened.ok()) {
        return fail(opened);
    }
    if (Status written = file->write(EncodeBmp(frame)); !written.ok()) {
        return fail(written);
    }
    m_files.push_back(std::move(file));
    m_paths << path;
    return {};
}

// The earlier set's files that the new one does not replace.
QStringList FrameSetWriter::staleFiles() const
{
    QStringList stale;
    const QByteArray folder = NativeName(m_folder);
    DIR* listing = ::opendir(folder.constData());
    if (listing == nullptr) {
        return stale;
    }
    QStringList kept;
    for (int k = 0; k < m_count; ++k) {
        kept << FrameFileName(k, m_count);
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = NameFromNative(QByteArray(entry->d_name));
        if (!IsFrameSetName(name) || kept.contains(name)) {
            continue;
        }
        // a folder or a FIFO of that name is not a frame of an earlier set
        struct stat info {};
        const QString path = NameInFolder(AbsoluteName(m_folder), name);
        if (::lstat(NativeName(path).constData(), &info) == 0 &&
            (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
            stale << path;
        }
    }
    ::closedir(listing);
    stale.sort();
    return stale;
}

Result<QStringList> FrameSetWriter::commit(std::span<OutputFile* const> alongside)
{
    if (!m_begun || m_paths.size() != m_count) {
        return fail({StatusCode::NothingToSave, QStringLiteral("%1: %2 of %3 frames were written")
                                                    .arg(m_folder)
                                                    .arg(m_paths.size())
                                                    .arg(m_count)});
    }
    std::vector<OutputFile*> files;
    for (const auto& file : m_files) {
        files.push_back(file.get());
    }
    files.insert(files.end(), alongside.begin(), alongside.end());
    const Status placed = CommitTogether(files, staleFiles());
    if (!placed.ok()) {
        return fail(placed);
    }
    m_committed = true;
    m_files.clear();
    KeepFolders(m_folderSlots);
    m_madeFolders.clear();
    m_folderSlots.clear();
    Result<QStringList> result(m_paths);
    for (const QString& warning : placed.warnings()) {
        result.addWarning(warning);
    }
    return result;
}

Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames)
{
    // an empty frame refuses the set before its folder is made; no frames at all, begin() refuses
    const int count = static_cast<int>(frames.size());
    for (int k = 0; k < count; ++k) {
        if (frames[static_cast<std::size_t>(k)].isNull()) {
            return Status{StatusCode::NothingToSave,
                          QStringLiteral("%1: nothing to write (the frame is empty)")
                              .arg(NameInFolder(AbsoluteName(folder), FrameFileName(k, count)))};
        }
    }
    FrameSetWriter writer(folder, count);
    if (Status begun = writer.begin(); !begun.ok()) {
        return begun;
    }
    for (const Picture& frame : frames) {
        if (Status added = writer.add(frame); !added.ok()) {
            return added;
        }
    }
    return writer.commit();
}

} // namespace transfold
