// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the converter reports how a step went: a code and a message naming the file and the
// cause. Result<T> adds the value the step made.
#include <QString>

#include "transfold/core/basic_status.h"

namespace bmp2png {

enum class StatusCode {
    Ok,
    BadCommandLine, // an unknown flag, or no pattern
    Unreadable,     // the file cannot be opened or read
    TooLarge,       // its picture is past the decoded-size limit
    NotBmp,         // it does not start with "BM", is cut short or does not decode
    SameName,       // its output name is the file itself
    Unsupported,    // its picture cannot be stored in the output's format
    Unwritable,     // the output cannot be written
};

// A short English text for the code, e.g. "not a BMP file"; "ok" for StatusCode::Ok.
QString describe(StatusCode code);

using Status = transfold::BasicStatus<StatusCode>;

template <class T>
using Result = transfold::BasicResult<StatusCode, T>;

} // namespace bmp2png
