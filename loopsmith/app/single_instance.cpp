// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>

namespace loopsmith {
namespace {

constexpr quint32 kMagic = 0x4C534D57;               // "LSMW" starts every hand-over
constexpr qint64 kMostHandedOver = qint64(16) << 20; // bytes; a larger message is dropped
constexpr char kTaken = 'K';                         // the window's answer once it has the files
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// How long a start waits for others that choose the window at the same moment.
constexpr int kLockWaitMs = 15000;

// The context here must equal the one in the QT_TRANSLATE_NOOP marks, which only tag a literal for
// extraction; the lookup happens in this call.
QString Tr(const char* text)
{
    return QCoreApplication::translate("loopsmith::SingleInstance", text);
}

InstanceFolder Refused(InstanceFault fault, const QString& path, const QString& reason)
{
    return {fault, path, QStringLiteral("%1: %2 (%3)").arg(path, describe(fault), reason), {}};
}

// A folder, not a link, owned by this user, with no permission for the group or others.
InstanceFolder CheckOwnFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return Refused(InstanceFault::ForeignFolder, path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(info.st_mode)) {
        return Refused(InstanceFault::ForeignFolder, path,
                       Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "not a folder")));
    }
    if (info.st_uid != ::geteuid()) {
        return Refused(
            InstanceFault::ForeignFolder, path,
            Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "owned by user %1")).arg(info.st_uid));
    }
    if ((info.st_mode & 077) != 0) {
        return Refused(InstanceFault::ForeignFolder, path,
                       Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "mode %1, open to others"))
                           .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    }
    return {InstanceFault::None, path, {}, {}};
}

// A folder that only this user may write: a folder, not a link, owned by this user, without
// write permission for the group or others (made, mode 0700, when missing).
InstanceFolder CheckWritableOnlyByUs(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return Refused(InstanceFault::CannotMakeFolder, path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 022) != 0) {
        return Refused(InstanceFault::ForeignFolder, path,
                       Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "others may write there")));
    }
    return {InstanceFault::None, path, {}, {}};
}

// The folder that `record` names, when the record is a plain file of this user's and the folder
// is still this user's own; empty otherwise.
QString RecordedFolder(const QString& record)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(record).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return {};
    }
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString folder = QFile::decodeName(file.read(4096).trimmed());
    return !folder.isEmpty() && CheckOwnFolder(folder).ok() ? folder : QString();
}

// The file that keeps the name of a private folder: in the user's cache folder, which only they
// may write.
QString CacheRecord()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || QDir::isRelativePath(cache)) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    return cache + QStringLiteral("/loopsmith/instance-folder");
}

} // namespace

QString describe(InstanceFault fault)
{
    switch (fault) {
    case InstanceFault::None: return Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "no fault"));
    case InstanceFault::ForeignFolder:
        return Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "the folder is not the user's own"));
    case InstanceFault::CannotMakeFolder:
        return Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "the folder cannot be made"));
    case InstanceFault::CannotListen:
        return Tr(
            QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "the window cannot listen for later starts"));
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new fault lacks its text.
    return {};
}

InstanceFolder OwnFolderUnder(const QString& base)
{
    // The user id in the name keeps users who share the temporary folder apart, and gives every
    // start of one user the same path.
    const QString path = QDir(base).filePath(QStringLiteral("loopsmith-%1").arg(::geteuid()));
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0) {
        // the umask may have taken the owner's bits; a folder just made is ours to set
        ::chmod(name.constData(), 0700);
    } else if (errno != EEXIST) {
        // A name that exists already is no failure here: it goes on to the check below, which
        // decides whether it is a usable folder.
        return Refused(InstanceFault::CannotMakeFolder, path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return CheckOwnFolder(path);
}

InstanceFolder PrivateFolderUnder(const QString& base, const QString& record)
{
    const QString recordFolder = QFileInfo(record).absolutePath();
    QDir().mkpath(QFileInfo(recordFolder).absolutePath());
    if (InstanceFolder checked = CheckWritableOnlyByUs(recordFolder); !checked.ok()) {
        checked.fault = InstanceFault::CannotMakeFolder;
        return checked;
    }
    // starts at the same moment make one folder between them
    QLockFile lock(record + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.tryLock(kLockWaitMs);
    if (const QString recorded = RecordedFolder(record); !recorded.isEmpty()) {
        return {InstanceFault::None, recorded, {}, {}};
    }
    QByteArray pattern =
        QFile::encodeName(QDir(base).filePath(QStringLiteral("loopsmith-%1-XXXXXX").arg(::geteuid())));
    if (::mkdtemp(pattern.data()) == nullptr) {
        return Refused(InstanceFault::CannotMakeFolder, QFile::decodeName(pattern),
                       QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QString folder = QFile::decodeName(pattern);
    QSaveFile file(record);
    if (!file.open(QIODevice::WriteOnly) || file.write(pattern + '\n') != pattern.size() + 1 ||
        !file.commit()) {
        ::rmdir(pattern.constData());
        return Refused(InstanceFault::CannotMakeFolder, record, file.errorString());
    }
    const QString notice = Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance",
                                                "the window meets later starts in the private folder %1 "
                                                "instead, recorded in %2"))
                               .arg(folder, record);
    return {InstanceFault::None, folder, {}, notice};
}

InstanceFolder PrepareInstanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        InstanceFolder folder = CheckOwnFolder(runtime);
        if (folder.ok()) {
            return folder;
        }
    }
    InstanceFolder folder = OwnFolderUnder(QDir::tempPath());
    if (folder.fault == InstanceFault::ForeignFolder) {
        // someone else's folder in the shared temporary folder must not turn the one window off
        const QString refused = folder.message;
        folder = PrivateFolderUnder(QDir::tempPath(), CacheRecord());
        if (!folder.notice.isEmpty()) {
            folder.notice = refused + QStringLiteral("; ") + folder.notice;
        }
    }
    if (folder.ok() && runtime.isEmpty()) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path));
    }
    return folder;
}

QList<QByteArray> AbsoluteFiles(const QList<QByteArray>& files)
{
    // the working folder by its own bytes, which QDir::currentPath would not keep
    const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
    const QByteArray folder = current ? QByteArray(current.get()) : QByteArray();
    QList<QByteArray> absolute;
    for (const QByteArray& file : files) {
        if (file.isEmpty()) {
            absolute << file;
            continue;
        }
        // made clean on the text alone, as a file manager names it ("a/../b" as "b")
        const QByteArray full = file.startsWith('/') ? file : folder + '/' + file;
        absolute << QByteArray::fromStdString(
            std::filesystem::path(full.toStdString()).lexically_normal().native());
    }
    return absolute;
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      m_socketPath(QDir(folder).filePath(QStringLiteral("loopsmith-window.socket")))
{
    // Must be set before listen, which creates the socket with access for this user only.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const
{
    return m_socketPath;
}

QString SingleInstance::errorString() const
{
    return m_error;
}

bool SingleInstance::handOver(const QList<QByteArray>& files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        if (socket.error() == QLocalSocket::ConnectionRefusedError) {
            // a socket file that no process listens on: its window died
            QLocalServer::removeServer(m_socketPath);
        }
        return false;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0) {
        return false;
    }
    // the files are with a live window now; its answer only says it has read them
    socket.waitForReadyRead(timeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    m_error.clear();
    // A repeated call keeps the running server and reports success.
    if (m_server.isListening()) {
        return true;
    }
    if (m_server.listen(m_socketPath)) {
        return true;
    }
    if (m_server.serverError() == QAbstractSocket::AddressInUseError) {
        // The address is taken either by a live window or by a leftover socket file. Only a
        // connection tells them apart, so the file is removed only after half a second brings no
        // connection; removing it earlier could cut a live window off from later starts.
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(500)) {
            probe.abort();
            m_error =
                Tr(QT_TRANSLATE_NOOP("loopsmith::SingleInstance", "another Loopsmith window listens on %1"))
                    .arg(m_socketPath);
            return false;
        }
        QLocalServer::removeServer(m_socketPath);
        if (m_server.listen(m_socketPath)) {
            return true;
        }
    }
    m_error = QStringLiteral("%1: %2 (%3)")
                  .arg(m_socketPath, describe(InstanceFault::CannotListen), m_server.errorString());
    return false;
}

bool SingleInstance::claim(const QList<QByteArray>& files)
{
    if (handOver(files)) {
        return false;
    }
    // starts at the same moment take turns: the first listens, each later one finds it
    QLockFile lock(QFileInfo(m_socketPath).dir().filePath(QStringLiteral("loopsmith-window.lock")));
    lock.setStaleLockTime(0); // a lock is stale only when its process has gone
    lock.tryLock(kLockWaitMs);
    if (handOver(files)) {
        return false;
    }
    if (listen()) {
        return true;
    }
    // a start that could not wait for the lock: the other one listens now
    return !handOver(files);
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Data may have arrived before readyRead was connected, and no further signal need follow,
        // so the socket is read once straight away.
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kMostHandedOver) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    quint32 magic = 0;
    QList<QByteArray> files;
    in >> magic >> files;
    if (!in.commitTransaction()) {
        return; // the rest of the message is still on its way
    }
    socket->disconnect(this);
    if (magic != kMagic) {
        socket->abort();
        return;
    }
    socket->write(&kTaken, 1);
    socket->disconnectFromServer();
    if (!files.isEmpty()) {
        emit addFilesRequested(files);
    }
    emit raiseRequested();
}

} // namespace loopsmith
