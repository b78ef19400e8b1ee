// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/pattern_expand.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "transfold/core/native_name.h"

namespace bmp2png {

namespace {

struct SplitPattern {
    QString folderPrefix; // "" or the folder with its trailing '/'
    QString namePattern;
};

// "/f/AniBase/fade*.bmp" gives "/f/AniBase/" and "fade*.bmp". Wildcards in the folder part are not
// expanded; they stay literal characters of its name.
SplitPattern Split(const QString& pattern)
{
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return {QString(), pattern};
    }
    // Keeping the slash lets prefix and name simply be joined again, and leaves "/" for "/x*"
    // rather than an empty prefix, which means the current folder.
    return {pattern.left(slash + 1), pattern.mid(slash + 1)};
}

// A regular file, or a link that ends at one.
bool IsRegularFile(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool HasWildcard(const QString& pattern)
{
    const QString name = Split(pattern).namePattern;
    // A single '[' is enough, so "a[1].bmp" is a pattern that matches "a1.bmp" and not the file of
    // that very name.
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ||
           name.contains(QLatin1Char('['));
}

QStringList ExpandPattern(const QString& pattern, int* listError)
{
    if (listError != nullptr) {
        *listError = 0;
    }
    if (!HasWildcard(pattern)) {
        return {pattern};
    }
    const SplitPattern parts = Split(pattern);
    const QByteArray folder = transfold::NativeName(parts.folderPrefix);
    const QByteArray namePattern = transfold::NativeName(parts.namePattern);
    // Only the listing uses "."; the results get the empty prefix, so "*.bmp" gives "a.bmp", not
    // "./a.bmp".
    DIR* listing = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (listing == nullptr) {
        if (listError != nullptr) {
            *listError = errno;
        }
        return {};
    }
    // names compared as the system's bytes, so that a name of any encoding matches as it is
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        // The name is tested first, so only matching entries cost a stat().
        if (::fnmatch(namePattern.constData(), name.constData(), FNM_PERIOD) == 0 &&
            IsRegularFile(folder + name)) {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    // readdir() promises no order. Sorting the bytes puts "fade02" before "fade10", and "B" before
    // "a".
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QByteArray& name : names) {
        paths << parts.folderPrefix + transfold::NameFromNative(name);
    }
    return paths;
}

} // namespace bmp2png
