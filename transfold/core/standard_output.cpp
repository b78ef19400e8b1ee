// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdio_ext.h>

#include <QIODevice>

namespace transfold {

namespace {

Status Failed(const QString& reason)
{
    return {StatusCode::Unwritable, QStringLiteral("standard output: cannot write (%1)").arg(reason)};
}

} // namespace

Status CloseStandardOutput(QTextStream& out)
{
    // Text buffered in the QTextStream has to reach stdout before the C stream's own state is read
    // below.
    out.flush();
    if (out.status() == QTextStream::WriteFailed) {
        const QString reason = out.device() != nullptr ? out.device()->errorString() : QString();
        std::fclose(stdout);
        return Failed(reason.isEmpty() ? QStringLiteral("a write failed") : reason);
    }
    // Both flags are read before fclose, since the stream cannot be queried afterwards.
    const bool pending = __fpending(stdout) != 0;
    const bool earlier = std::ferror(stdout) != 0;
    errno = 0;
    // EBADF with nothing pending is accepted: the descriptor was already closed and no output was
    // lost. With bytes pending, the same error is a failure.
    if (std::fclose(stdout) != 0 && (pending || errno != EBADF)) {
        return Failed(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (earlier) {
        return Failed(QStringLiteral("a write failed"));
    }
    return {};
}

} // namespace transfold
