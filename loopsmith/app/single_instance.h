// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One window per user: a later start hands its files over a local socket to the window that
// runs already, which adds them and comes to the front, and then ends. The socket lies in the
// user's runtime folder ($XDG_RUNTIME_DIR), or without one in a folder of the user's own under
// the temporary folder, the same for every start.
#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace loopsmith {

// ForeignFolder: the folder is a link, no folder, someone else's, or open to others.
// CannotMakeFolder: the folder could not be made. CannotListen: the socket could not be set up.
enum class InstanceFault {
    None,
    ForeignFolder,
    CannotMakeFolder,
    CannotListen
};

// A short English text for the fault, e.g. "the folder is not the user's own".
QString describe(InstanceFault fault);

struct InstanceFolder {
    InstanceFault fault = InstanceFault::None;
    QString path;    // the folder, also on failure
    QString message; // on failure, names the folder and the cause
    // On success, what a start that made a private folder in place of a refused one says once.
    QString notice;

    bool ok() const { return fault == InstanceFault::None; }
};

// The folder `base`/loopsmith-UID, made with mode 0700 when missing; refused (ForeignFolder)
// unless it is a folder, not a link, owned by this user, that no one else may enter.
InstanceFolder OwnFolderUnder(const QString& base);

// When OwnFolderUnder(`base`) is refused (someone else made it first, say): a private folder
// `base`/loopsmith-UID-XXXXXX of this user's (made by mkdtemp, mode 0700), whose name is kept in
// `record`, a file in a folder that only this user may write, so that every later start finds
// the same folder; a recorded folder that is still this user's own is taken again. The start that
// makes the folder gets a notice naming the refused folder and the new one; later ones get none.
// CannotMakeFolder naming what failed when the folder cannot be made or the record not written
// (a folder just made is then removed again).
InstanceFolder PrivateFolderUnder(const QString& base, const QString& record);

// The socket's folder, chosen before the application object exists: $XDG_RUNTIME_DIR when it
// names a folder of this user's that no one else may enter, else OwnFolderUnder the temporary
// folder ($TMPDIR or /tmp), and when that is refused, PrivateFolderUnder it with its record in
// the user's cache folder ($XDG_CACHE_HOME or ~/.cache, in loopsmith/instance-folder). When
// XDG_RUNTIME_DIR is unset, it is pointed at that folder, so that Qt finds a runtime folder and
// prints no warning about the missing one.
InstanceFolder PrepareInstanceFolder();

// Argument files (names as the file system's own bytes) made absolute against this process's
// working folder, in their order; an empty name stays empty.
QList<QByteArray> AbsoluteFiles(const QList<QByteArray>& files);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket "loopsmith-window.socket" in `folder` (see PrepareInstanceFolder).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands `files` (absolute paths) to the window listening on the socket. True when one took
    // them: the caller then ends. False when none runs; a socket left by a window that died is
    // removed then, so that listen can take its place.
    bool handOver(const QList<QByteArray>& files, int timeoutMs = 1500);
    // Listens for later starts; a socket that no window answers is replaced. False (see
    // errorString) when another window listens already or the socket cannot be set up.
    bool listen();
    // Both in one: true when this start is to open its window (also when it cannot listen:
    // the reason is then in errorString), false when a running window took `files`. Starts at
    // the same moment take turns under a lock file beside the socket, so that exactly one of them
    // listens and every other one hands over to it.
    bool claim(const QList<QByteArray>& files);
    QString socketPath() const;
    // Why listen failed; empty when it did not.
    QString errorString() const;

signals:
    // A later start handed over these files (absolute paths as bytes, in its order); never empty.
    void addFilesRequested(const QList<QByteArray>& files);
    // A later start asks this window to come to the front (after any addFilesRequested).
    void raiseRequested();

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QString m_error;
    QLocalServer m_server;
};

} // namespace loopsmith
