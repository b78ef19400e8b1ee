// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/bmp_input.h"

#include "transfold/core/bmp_reader.h"

namespace bmp2png {

Result<QImage> ReadBmp(const QString& path)
{
    transfold::BmpDecoded decoded = transfold::ReadBmpFile(path);
    StatusCode code = StatusCode::NotBmp;
    switch (decoded.fault) {
    case transfold::BmpFault::None: return std::move(decoded.image);
    case transfold::BmpFault::Unreadable: code = StatusCode::Unreadable; break;
    case transfold::BmpFault::TooLarge: code = StatusCode::TooLarge; break;
    case transfold::BmpFault::NotBmp:
    case transfold::BmpFault::Truncated:
    case transfold::BmpFault::Unsupported: code = StatusCode::NotBmp; break;
    }
    return Status{code, QStringLiteral("%1: %2").arg(path, decoded.cause)};
}

} // namespace bmp2png
