// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const FollowedName followed = FollowLinks(NativeName(m_folder));
    if (followed.loop || !followed.refusal.isEmpty()) {
        const QString why = followed.loop ? QStringLiteral("its links form a loop") : followed.refusal;
        return {StatusCode::Unwritable, QStringLiteral("%1: cannot write into it (%2)").arg(m_folder, why)};
    }
    m_place = followed.path;
    const QString place = NameFromNative(m_place);
    struct stat info {};
    if (Exists(place, info) && !S_ISDIR(info.st_mode)) {
        return {StatusCode::NotAFolder, QStringLiteral("%1: exists and is not a folder").arg(m_folder)};
    }
    if (!Exists(place, info)) {
        const MadeFolders folders = MakeFolders(place);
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

// The folder as the frames' names show it: the name given, made absolute; but where a part of it
// is "..", the folder that begin() reached, since ".." after a link goes up from where the link
// points, not back to the name before it.
QString FrameSetWriter::framesFolder() const
{
    if (m_folder.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        return NameFromNative(m_place);
    }
    return AbsoluteName(m_folder);
}

Status FrameSetWriter::add(const Picture& frame)
{
    const int k = static_cast<int>(m_paths.size());
    const QString path = NameInFolder(framesFolder(), FrameFileName(k, m_count));
    if (!m_begun || k >= m_count) {
        return fail({StatusCode::NothingToSave, QStringLiteral("%1: not a frame of this set").arg(path)});
    }
    if (frame.isNull()) {
        return fail({StatusCode::NothingToSave,
                     QStringLiteral("%1: nothing to write (the frame is empty)").arg(path)});
    }
    if (isReadFile(NativeName(path))) {
        return fail({StatusCode::Unwritable,
                     QStringLiteral("%1: cannot write (this run reads it as a picture; it is not replaced)")
                         .arg(path)});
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

void FrameSetWriter::setReadFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        struct stat info {};
        if (::stat(NativeName(path).constData(), &info) == 0) {
            m_readFiles.emplace_back(info.st_dev, info.st_ino);
        }
    }
}

bool FrameSetWriter::isReadFile(const QByteArray& native) const
{
    struct stat info {};
    return ::stat(native.constData(), &info) == 0 &&
           std::find(m_readFiles.begin(), m_readFiles.end(), std::pair(info.st_dev, info.st_ino)) !=
               m_readFiles.end();
}

// What commit() takes away, the record it writes, and what it tells of the files it leaves.
struct FrameSetWriter::Sweep {
    QStringList removals;
    FrameSetRecord record; // the new set's, holding what stays of the earlier one's
    bool writeRecord = true;
    QStringList warnings;
};

namespace {

// The names of the frames' naming in `place` other than `kept`.
QStringList FrameNamesIn(const QByteArray& place, const QStringList& kept)
{
    QStringList names;
    DIR* listing = ::opendir(place.constData());
    while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr) {
        const QString name = NameFromNative(QByteArray(entry->d_name));
        if (IsFrameSetName(name) && !kept.contains(name)) {
            names << name;
        }
    }
    if (listing != nullptr) {
        ::closedir(listing);
    }
    return names;
}

QString Listing(QStringList names)
{
    names.sort();
    return names.join(QStringLiteral(", "));
}

// What stays in a frames folder that a new set does not take away, and why.
struct LeftFiles {
    QStringList unlisted; // older files of the frames' naming, where the record is not usable
    QStringList changed;  // listed, changed since
    QStringList read;     // listed, read by this run
};

QStringList WarningsOf(const LeftFiles& left, const FrameSetRecord& earlier, const QString& folder,
                       const QString& recordPath)
{
    QStringList warnings;
    if (!left.unlisted.isEmpty()) {
        const QString why =
            earlier.state() == FrameSetRecord::State::Absent
                ? QStringLiteral("%1 holds no record of frames written there before").arg(folder)
                : QStringLiteral("the record %1 cannot be used (%2)").arg(recordPath, earlier.problem());
        warnings << QStringLiteral("%1, so its older fade files stay as they are: %2")
                        .arg(why, Listing(left.unlisted));
    }
    if (!left.changed.isEmpty()) {
        warnings << QStringLiteral(
                        "files of an earlier frame set in %1 stay, as they changed since it wrote them: %2")
                        .arg(folder, Listing(left.changed));
    }
    if (!left.read.isEmpty()) {
        warnings << QStringLiteral("files of an earlier frame set in %1 stay, as this run reads them: %2")
                        .arg(folder, Listing(left.read));
    }
    if (earlier.state() == FrameSetRecord::State::Foreign) {
        warnings << QStringLiteral(
                        "%1 is not a record of Transfold's frames (%2): it is left as it is, and no "
                        "record of the new frames is written, so a later set takes none of them away")
                        .arg(recordPath, earlier.problem());
    }
    return warnings;
}

} // namespace

FrameSetWriter::Sweep FrameSetWriter::planSweep() const
{
    const FrameSetRecord earlier = FrameSetRecord::Read(m_place);
    QStringList kept;
    for (int k = 0; k < m_count; ++k) {
        kept << FrameFileName(k, m_count);
    }
    Sweep sweep;
    LeftFiles left;
    for (const RecordedFile& file : earlier.files()) {
        const QByteArray native = m_place + '/' + NativeName(file.name);
        if (kept.contains(file.name)) {
            continue; // replaced by the new frame of that name
        }
        if (!earlier.stillAsWritten(m_place, file.name)) {
            if (struct stat info{}; ::lstat(native.constData(), &info) == 0) {
                left.changed << file.name; // a file that is gone is not told of
            }
        } else if (isReadFile(native)) {
            left.read << file.name;
            sweep.record.put(file.name, file.stamp); // still as written: a later set takes it away
        } else {
            sweep.removals << NameFromNative(native);
        }
    }
    if (earlier.state() != FrameSetRecord::State::Read) {
        left.unlisted = FrameNamesIn(m_place, kept);
    }
    sweep.warnings = WarningsOf(left, earlier, ShownName(m_folder), ShownName(RecordPath(m_place)));
    sweep.writeRecord = earlier.state() != FrameSetRecord::State::Foreign;
    return sweep;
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
    // synced first, so that the record holds what each frame is once in place
    for (OutputFile* file : files) {
        if (Status synced = file->sync(); !synced.ok()) {
            return fail(synced);
        }
    }
    Sweep sweep = planSweep();
    OutputFile recordFile(RecordPath(m_place));
    if (sweep.writeRecord) {
        for (qsizetype k = 0; k < m_paths.size(); ++k) {
            // a frame name that is a link puts its file elsewhere: the record lists this folder's files
            const QString name = FrameFileName(static_cast<int>(k), m_count);
            struct stat info {};
            const bool link =
                ::lstat((m_place + '/' + NativeName(name)).constData(), &info) == 0 && S_ISLNK(info.st_mode);
            if (const auto& stamp = m_files[static_cast<std::size_t>(k)]->stamp(); stamp && !link) {
                sweep.record.put(name, *stamp);
            }
        }
        if (Status written = WriteRecord(recordFile, sweep.record); !written.ok()) {
            return fail(written);
        }
        files.push_back(&recordFile); // last, after every file it lists
    }
    const Status placed = CommitTogether(files, sweep.removals);
    if (!placed.ok()) {
        return fail(placed);
    }
    m_committed = true;
    m_files.clear();
    KeepFolders(m_folderSlots);
    m_madeFolders.clear();
    m_folderSlots.clear();
    Result<QStringList> result(m_paths);
    for (const QString& warning : sweep.warnings + placed.warnings()) {
        result.addWarning(warning);
    }
    return result;
}

Result<QStringList> SaveFrameFiles(const QString& folder, std::span<const Picture> frames,
                                   const QStringList& readFiles)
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
    writer.setReadFiles(readFiles);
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
