// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts and paths between Qt and the standard-library engine, which takes UTF-8.
#include <filesystem>
#include <string>

#include <QFile>
#include <QString>

namespace loopsmith {

inline std::string ToStd(const QString& text)
{
    return text.toStdString();
}

inline QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A file name as the C library wants it.
inline std::filesystem::path ToFsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace loopsmith
