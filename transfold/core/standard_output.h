// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a command's standard output: what it wrote there must have arrived.
#include <QTextStream>

#include "transfold/core/result.h"

namespace transfold {

// Flushes `out` (a stream over standard output), then flushes and closes standard output itself,
// checking each step, as the standard tools do before they exit: a full disk or a closed pipe
// behind a redirection is Unwritable, the message "standard output: cannot write (REASON)". A
// standard output that was closed before the program started and got nothing is no failure.
// For the end of main(); nothing may be written to standard output afterwards.
Status CloseStandardOutput(QTextStream& out);

} // namespace transfold
