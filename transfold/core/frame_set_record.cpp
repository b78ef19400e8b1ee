// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/frame_set_record.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <QRegularExpression>

#include "transfold/core/native_name.h"

namespace transfold {

namespace {

// Turns a folder's record file into a list of names with stamps, and back into text. Read() gets
// the bytes from ReadRecordBytes(), checks the first line and the final line feed, then parses the
// other lines with ParseEntry(); one bad line drops every entry, so files() holds something after
// Read() only in the state Read. stillAsWritten() compares a listed stamp with a fresh one from
// StampOf(). put() and bytes() build the text that WriteRecord() sends to an OutputFile. The line
// format lives in both bytes() and ParseEntry(), which must change together.
constexpr char kFirstLine[] = "transfold frame set record 1";
// A record lists a few hundred files at most; anything larger is not one of ours.
constexpr qint64 kLargestRecord = 1 << 20;

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// "INODE SIZE SECONDS.NANOSECONDS NAME", or nothing when the line is not such an entry.
std::optional<RecordedFile> ParseEntry(const QByteArray& line)
{
    // Twenty digits are enough for the largest unsigned 64-bit inode and nineteen for the signed
    // fields, but the pattern alone does not stop overflow: 99999999999999999999 matches and is
    // refused by the `ok` flags below.
    static const QRegularExpression kEntry(
        QStringLiteral("^([1-9][0-9]{0,19}) ([0-9]{1,19}) (-?[0-9]{1,19})\\.([0-9]{9}) (\\S+)$"));
    const QRegularExpressionMatch match = kEntry.match(QString::fromLatin1(line));
    // The name pattern `\S+` would accept a slash, so this check is what keeps an entry such as
    // "../x" from naming a file outside the folder.
    if (!match.hasMatch() || !IsFrameSetName(match.captured(5))) {
        return std::nullopt;
    }
    bool ok[4] = {};
    RecordedFile file;
    file.name = match.captured(5);
    file.stamp.inode = match.captured(1).toULongLong(&ok[0]);
    file.stamp.size = match.captured(2).toLongLong(&ok[1]);
    file.stamp.modifiedSeconds = match.captured(3).toLongLong(&ok[2]);
    file.stamp.modifiedNanoseconds = match.captured(4).toLongLong(&ok[3]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) {
        return std::nullopt;
    }
    return file;
}

// The record's bytes, read without waiting and without following a link; the failure is left in
// `problem`.
std::optional<QByteArray> ReadRecordBytes(const QByteArray& path, bool& absent, QString& problem)
{
    // O_NONBLOCK keeps a FIFO with no writer from hanging the open, and O_NOFOLLOW makes a link in
    // the last part of the path fail with ELOOP.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only a missing name counts as absent; a refusal such as EACCES ends up as Foreign in
        // Read(), so the record is left alone.
        absent = errno == ENOENT;
        problem = errno == ELOOP ? QStringLiteral("it is a symbolic link") : Reason(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> bytes;
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        problem = Reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = QStringLiteral("it is not a regular file");
    } else if (info.st_uid != ::geteuid()) {
        // another user's list would name the caller's own files for removal
        problem = QStringLiteral("it belongs to another user");
    } else if (info.st_size > kLargestRecord) {
        problem = QStringLiteral("it is too large to be a record");
    } else {
        // The buffer has the size fstat() gave: bytes appended later are not read, and if the file
        // shrank the loop stops at its end and truncate() drops the unused zeros.
        QByteArray read(static_cast<qsizetype>(info.st_size), '\0');
        qsizetype done = 0;
        while (done < read.size()) {
            const ssize_t got = ::read(fd, read.data() + done, static_cast<size_t>(read.size() - done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += got;
        }
        read.truncate(done);
        bytes = read;
    }
    ::close(fd);
    return bytes;
}

} // namespace

bool IsFrameSetName(const QString& name)
{
    // "fade01.bmp" and "fade100.png" match; "fade1.bmp", "fade1000.bmp" and "fade01.BMP" do not.
    static const QRegularExpression kName(QStringLiteral("^fade[0-9]{2,3}\\.(bmp|png|gif)$"));
    return kName.match(name).hasMatch();
}

std::optional<FileStamp> StampOf(const QByteArray& native)
{
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

QString RecordPath(const QByteArray& folder)
{
    return NameFromNative(folder + '/' + kFrameSetRecordName);
}

FrameSetRecord FrameSetRecord::Read(const QByteArray& folder)
{
    FrameSetRecord record;
    bool absent = false;
    const std::optional<QByteArray> bytes =
        ReadRecordBytes(folder + '/' + kFrameSetRecordName, absent, record.m_problem);
    if (!bytes) {
        record.m_state = absent ? State::Absent : State::Foreign;
        // ReadRecordBytes() leaves the system's reason even for a missing file, while problem()
        // has to be empty for Absent.
        if (absent) {
            record.m_problem.clear();
        }
        return record;
    }
    QList<QByteArray> lines = bytes->split('\n');
    // split() gives at least one element, so first() is valid for an empty file too, which becomes
    // Foreign.
    if (lines.first() != kFirstLine) {
        record.m_state = State::Foreign;
        record.m_problem = QStringLiteral("it does not start as a record of Transfold's frames does");
        return record;
    }
    // bytes() ends every line with a line feed, so a missing one means the text was cut off.
    if (!bytes->endsWith('\n')) {
        record.m_state = State::Damaged;
        record.m_problem = QStringLiteral("it ends inside a line");
        return record;
    }
    // "a\nb\n" splits into "a", "b" and an empty piece, which ParseEntry() would refuse.
    lines.removeLast(); // after the last line feed
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const std::optional<RecordedFile> file = ParseEntry(lines[k]);
        // A name listed twice would leave it open which stamp counts, so it spoils the record like
        // an unreadable line.
        const bool again = file && std::any_of(record.m_files.begin(), record.m_files.end(),
                                               [&](const RecordedFile& f) { return f.name == file->name; });
        if (!file || again) {
            record.m_state = State::Damaged;
            record.m_problem = QStringLiteral("line %1 is not an entry of a file").arg(k + 1);
            record.m_files.clear();
            return record;
        }
        record.m_files.push_back(*file);
    }
    record.m_state = State::Read;
    return record;
}

bool FrameSetRecord::stillAsWritten(const QByteArray& folder, const QString& name) const
{
    const auto listed =
        std::find_if(m_files.begin(), m_files.end(), [&](const RecordedFile& f) { return f.name == name; });
    if (listed == m_files.end()) {
        return false;
    }
    const std::optional<FileStamp> now = StampOf(folder + '/' + NativeName(name));
    return now && *now == listed->stamp;
}

void FrameSetRecord::put(const QString& name, const FileStamp& stamp)
{
    // Erasing first keeps one entry per name, which Read() insists on; a renewed entry moves to
    // the end.
    std::erase_if(m_files, [&](const RecordedFile& f) { return f.name == name; });
    m_files.push_back({name, stamp});
}

QByteArray FrameSetRecord::bytes() const
{
    QByteArray text = QByteArray(kFirstLine) + '\n';
    for (const RecordedFile& f : m_files) {
        // The nanoseconds are padded because ParseEntry() wants exactly nine digits: 5000000 is
        // written as "005000000".
        text += QByteArray::number(f.stamp.inode) + ' ' + QByteArray::number(f.stamp.size) + ' ' +
                QByteArray::number(f.stamp.modifiedSeconds) + '.' +
                QByteArray::number(f.stamp.modifiedNanoseconds).rightJustified(9, '0') + ' ' +
                f.name.toLatin1() + '\n';
    }
    return text;
}

Status WriteRecord(OutputFile& file, const FrameSetRecord& record)
{
    struct stat info {};
    // This has to come before open(), since an OutputFile writes into a FIFO or device that has
    // the name. A name that is not there fails lstat() and goes on to open().
    if (::lstat(NativeName(file.path()).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return {StatusCode::Unwritable,
                QStringLiteral("%1 is not a regular file; left as it is").arg(ShownName(file.path()))};
    }
    if (Status opened = file.open(); !opened.ok()) {
        return opened;
    }
    return file.write(record.bytes());
}

} // namespace transfold
