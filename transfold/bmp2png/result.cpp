// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/result.h"

namespace bmp2png {

QString describe(StatusCode code)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when a StatusCode is added.
    switch (code) {
    case StatusCode::Ok: return QStringLiteral("ok");
    case StatusCode::BadCommandLine: return QStringLiteral("bad command line");
    case StatusCode::Unreadable: return QStringLiteral("cannot read the file");
    case StatusCode::TooLarge: return QStringLiteral("the picture is too large");
    case StatusCode::NotBmp: return QStringLiteral("not a BMP file");
    case StatusCode::SameName: return QStringLiteral("its output name is the file itself");
    case StatusCode::Unsupported: return QStringLiteral("the picture does not fit the output's format");
    case StatusCode::Unwritable: return QStringLiteral("cannot write the output");
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return QStringLiteral("unknown status");
}

} // namespace bmp2png
