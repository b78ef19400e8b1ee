// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's longer messages, made to fit a screen whatever they tell of: a line per kind of
// thing with its count, the first few names, and every name in the expandable part.
#include <string>
#include <vector>

#include <QStringList>

#include "loopsmith/app/common_dialog.h"

namespace loopsmith {

// Make's warnings after a Make that wrote its animation: a line per kind ("1,000 frames have a
// delay of 0 or 1"), every warning in the details.
MessageReport WarningsReport(const std::vector<std::string>& warnings);

// The names a drop left out, each with its reason: how many, the first few, all in the details.
MessageReport LeftOutReport(const QStringList& reasons);

// Make's failure `message`; when frames cannot be read (`unreadable`, one text each naming the
// frame and the cause), how many and which, all of them in the details. A warning.
MessageReport MakeFailedReport(const QString& message, const QStringList& unreadable);

// Frames of an opened list whose files are missing (`missing`, one text each): how many and
// which, all in the details.
MessageReport MissingFilesReport(const QStringList& missing);

} // namespace loopsmith
