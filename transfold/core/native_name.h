// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names as the system holds them: bytes, not always UTF-8. A name is carried in a QString
// where each byte that is not part of valid UTF-8 stands as the lone code unit U+DC80 + (byte -
// 0x80), so that any name the system gives turns back into its own bytes. Qt's own file classes
// would change such a byte into U+FFFD; the project's file access goes through NativeName().
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace transfold {

// The name's bytes for the system's calls: UTF-8, with every escaped byte put back as it was.
QByteArray NativeName(const QString& name);

// The bytes the system gave as a name, losslessly: valid UTF-8 decoded, every other byte escaped.
QString NameFromNative(const QByteArray& bytes);

// argv[1] ... argv[argc - 1] as NameFromNative reads them, in any locale.
QStringList NativeArguments(int argc, char* argv[]);

// The name for a message: escaped bytes shown as U+FFFD.
QString ShownName(const QString& name);

// The name made absolute against the current folder (itself read as its own bytes) and cleaned of
// "." and ".." parts and doubled slashes as QDir::cleanPath cleans them. QFileInfo and QDir would
// turn an escaped byte into U+FFFD on the way; this never does.
QString AbsoluteName(const QString& name);

// The name of `entry` in `folder`, "folder/entry".
QString NameInFolder(const QString& folder, const QString& entry);

// The folder part of a name: everything before its last '/', "/" for a name in the root folder
// and "." for a name without a folder.
QString FolderOfName(const QString& name);

} // namespace transfold
