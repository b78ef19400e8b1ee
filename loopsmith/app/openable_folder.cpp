// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/openable_folder.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace loopsmith {

QByteArray OpenableFolder(const QByteArray& folder)
{
    if (folder.isEmpty()) {
        return {};
    }
    struct stat info = {};
    // stat follows symbolic links, so a link to a folder passes. Listing a folder needs read
    // permission and entering it needs execute permission, hence both.
    if (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        ::access(folder.constData(), R_OK | X_OK) != 0) {
        return {};
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder.toStdString(), ec);
    if (ec) {
        return {};
    }
    std::string clean = absolute.lexically_normal().native();
    // Normalising keeps a trailing slash, so "/a/b/" becomes "/a/b" here; the size test leaves the
    // root "/" whole.
    while (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    return QByteArray::fromStdString(clean);
}

} // namespace loopsmith
