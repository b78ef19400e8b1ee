// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wildcard expansion done by the converter itself, since it is started without a shell.
#include <QString>
#include <QStringList>

namespace bmp2png {

// True when the last part of `pattern` (after the last '/') holds *, ? or [.
bool HasWildcard(const QString& pattern);

// The files that `pattern` names: a name without wildcards is returned as it stands (whether or
// not it exists); otherwise the regular files of the pattern's folder (the current folder when it
// has none; a link to a regular file counts, FIFOs, devices, folders and broken links do not)
// whose names match its last part as fnmatch(3) does over the names' own bytes, a leading '.' only
// matched explicitly, letter case exact, sorted by those bytes. Names are as NativeName() reads
// them, in any encoding. Each path keeps the folder as written in the pattern. A folder that cannot
// be read gives no files, and its errno in `listError` when one is given (0 when it was read).
QStringList ExpandPattern(const QString& pattern, int* listError = nullptr);

} // namespace bmp2png
