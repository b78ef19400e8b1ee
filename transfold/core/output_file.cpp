// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/output_file.h"
#include <QFileInfo>
#include <pthread.h>

namespace transfold {

OutputFile::OutputFile(QString path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    if (m_save) {
        m_save->cancelWriting();
    }
}

QFileDevice* OutputFile::device()
{
    return m_save ? static_cast<QFileDevice*>(m_save.get()) : m_direct.get();
}

Status OutputFile::failure(const QString& reason)
{
    m_failed = true;
    if (m_save) {
        m_save->cancelWriting();
    }
    const QString cause = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    return {StatusCode::Unwritable, QStringLiteral("%1: cannot write (%2)").arg(m_path, cause)};
}

Status OutputFile::open()
{
    // a link is judged by what it points to
    const QString resolved = QFileInfo(m_path).canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? m_path : resolved);
    if (target.exists() && target.isDir()) {
        m_failed = true;
        return {StatusCode::Unwritable, QStringLiteral("%1 is a folder").arg(m_path)};
    }
    if (target.exists() && !target.isWritable()) {
        m_failed = true;
        return {StatusCode::Unwritable, QStringLiteral("%1 is not writable").arg(m_path)};
    }
    if (target.exists() && !target.isFile()) {
        m_direct = std::make_unique<QFile>(target.filePath());
        if (!m_direct->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return failure(m_direct->errorString());
        }
        return {};
    }
    m_save = std::make_unique<QSaveFile>(m_path);
    m_save->setDirectWriteFallback(false);
    if (!m_save->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failure(m_save->errorString());
    }
    return {};
}

Status OutputFile::write(const QByteArray& bytes)
{
    QFileDevice* file = device();
    if (file == nullptr || m_failed) {
        return failure(QStringLiteral("the file is not open"));
    }
    // a short write is followed by another, which then reports why the rest did not fit
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            return failure(file->errorString());
        }
        done += static_cast<qsizetype>(n);
    }
    if (!file->flush() || file->error() != QFileDevice::NoError) {
        return failure(file->errorString());
    }
    return {};
}

Status OutputFile::commit()
{
    QFileDevice* file = device();
    if (file == nullptr || m_failed) {
        return failure(QStringLiteral("the file is not open"));
    }
    if (!file->flush() || file->error() != QFileDevice::NoError) {
        return failure(file->errorString());
    }
    if (m_direct) {
        m_direct->close();
        if (m_direct->error() != QFileDevice::NoError) {
            return failure(m_direct->errorString());
        }
        return {};
    }
    if (!m_save->commit()) {
        return failure(m_save->errorString());
    }
    return {};
}

SignalsHeld::SignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

SignalsHeld::~SignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

Status WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    OutputFile file(path);
    if (Status s = file.open(); !s.ok()) {
        return s;
    }
    if (Status s = file.write(bytes); !s.ok()) {
        return s;
    }
    return file.commit();
}

} // namespace transfold
