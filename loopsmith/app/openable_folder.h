// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of a folder the browser lists may show: it exists and can be read and entered.
#include <QString>

namespace loopsmith {

// The clean absolute path of `folder`; empty when it is empty, is no folder, or cannot be
// read or entered.
QString OpenableFolder(const QString& folder);

} // namespace loopsmith
