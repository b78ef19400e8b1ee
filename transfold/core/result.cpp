// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/result.h"

namespace transfold {

// Turns a status code into a fixed English text, one case per enumerator. The switch has no
// default, so compilers that warn about unhandled enumerators can point out a new code that lacks
// its text.
QString describe(StatusCode code)
{
    switch (code) {
    case StatusCode::Ok: return QStringLiteral("ok");
    case StatusCode::NoFile: return QStringLiteral("nothing was given");
    case StatusCode::RefusedGif: return QStringLiteral("GIF files are not taken as master pictures");
    case StatusCode::Unreadable: return QStringLiteral("cannot read the picture");
    case StatusCode::TooTall: return QStringLiteral("the picture is too tall for the masters");
    case StatusCode::NothingToSave: return QStringLiteral("nothing to write");
    case StatusCode::NotAFolder: return QStringLiteral("exists and is not a folder");
    case StatusCode::Unwritable: return QStringLiteral("cannot write");
    case StatusCode::BadArgument: return QStringLiteral("bad argument");
    case StatusCode::NotBmp: return QStringLiteral("not a BMP file");
    case StatusCode::Truncated: return QStringLiteral("truncated BMP file");
    case StatusCode::Unsupported: return QStringLiteral("unsupported BMP file");
    case StatusCode::TooLarge: return QStringLiteral("the picture is too large");
    }
    // Reached only by a value that is no enumerator, such as an integer cast to StatusCode; it
    // also gives that path a return.
    return QStringLiteral("unknown status");
}

} // namespace transfold
