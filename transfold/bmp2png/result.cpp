#include "transfold/bmp2png/result.h"

namespace bmp2png {

QString describe(StatusCode code)
{
    switch (code) {
    case StatusCode::Ok: return QStringLiteral("ok");
    case StatusCode::BadCommandLine: return QStringLiteral("bad command line");
    case StatusCode::Unreadable: return QStringLiteral("cannot read the file");
    case StatusCode::NotBmp: return QStringLiteral("not a BMP file");
    case StatusCode::SameName: return QStringLiteral("its PNG name is the file itself");
    case StatusCode::Unwritable: return QStringLiteral("cannot write the PNG");
    }
    return QStringLiteral("unknown status");
}

} // namespace bmp2png
