// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of a folder the browser lists may show: it exists and can be read and entered.
// Folders are named by the file system's own bytes, whatever their encoding.
#include <QByteArray>

namespace loopsmith {

// The clean absolute path of `folder` ("a/./b/" as "/…/a/b"); empty when it is empty, is no
// folder, or cannot be read or entered.
QByteArray OpenableFolder(const QByteArray& folder);

} // namespace loopsmith
