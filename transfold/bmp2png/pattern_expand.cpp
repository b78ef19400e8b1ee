// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/pattern_expand.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fnmatch.h>

namespace bmp2png {

namespace {

struct SplitPattern {
    QString folderPrefix; // "" or the folder with its trailing '/'
    QString namePattern;
};

SplitPattern Split(const QString& pattern)
{
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return {QString(), pattern};
    }
    return {pattern.left(slash + 1), pattern.mid(slash + 1)};
}

bool Matches(const QByteArray& namePattern, const QString& name)
{
    return ::fnmatch(namePattern.constData(), QFile::encodeName(name).constData(), FNM_PERIOD) == 0;
}

} // namespace

bool HasWildcard(const QString& pattern)
{
    const QString name = Split(pattern).namePattern;
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ||
           name.contains(QLatin1Char('['));
}

QStringList ExpandPattern(const QString& pattern)
{
    if (!HasWildcard(pattern)) {
        return {pattern};
    }
    const SplitPattern parts = Split(pattern);
    const QDir folder(parts.folderPrefix.isEmpty() ? QStringLiteral(".") : parts.folderPrefix);
    const QByteArray namePattern = QFile::encodeName(parts.namePattern);
    QStringList names;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (Matches(namePattern, name)) {
            names << name;
        }
    }
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString& name : names) {
        paths << parts.folderPrefix + name;
    }
    return paths;
}

} // namespace bmp2png
