// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the engine reports how an operation went: a code, a message naming the file and the
// cause, and the warnings a caller shows. Result<T> adds the value an operation made.
#include <QString>

#include "transfold/core/basic_status.h"

namespace transfold {

enum class StatusCode {
    Ok,
    NoFile,        // nothing was given (a drop without a path)
    RefusedGif,    // the name ends in "gif" (any case)
    Unreadable,    // missing, not a file, too large or not a picture the image plug-ins read
    TooTall,       // the picture's proportion would make the masters taller than a surface can be
    NothingToSave, // no frames, or an empty picture
    NotAFolder,    // the target folder exists and is something else
    Unwritable,    // a folder or file could not be made or written
    BadArgument,   // a command-line value the program cannot take
    NotBmp,        // a bitmap that does not start with "BM"
    Truncated,     // a bitmap that ends inside its header, its palette or before its pixels do
    Unsupported,   // a bitmap header size, bit depth, compression or size no bitmap has
    TooLarge,      // a picture past the decoded-size limit
};

// A short English text for the code, e.g. "cannot write"; "ok" for StatusCode::Ok.
QString describe(StatusCode code);

using Status = BasicStatus<StatusCode>;

template <class T>
using Result = BasicResult<StatusCode, T>;

} // namespace transfold
