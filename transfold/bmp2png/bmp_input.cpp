// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/bmp_input.h"

#include "transfold/core/bmp_reader.h"

namespace bmp2png {

namespace {

// The converter tells apart a file it cannot read, one past the size limit and one that is no
// good bitmap.
StatusCode ConverterCode(transfold::StatusCode code)
{
    switch (code) {
    case transfold::StatusCode::Unreadable: return StatusCode::Unreadable;
    case transfold::StatusCode::TooLarge: return StatusCode::TooLarge;
    default: return StatusCode::NotBmp;
    }
}

} // namespace

Result<QImage> ReadBmp(const QString& path)
{
    transfold::Result<QImage> read = transfold::ReadBmpFile(path);
    if (!read.ok()) {
        return Status{ConverterCode(read.code()), read.message()};
    }
    return std::move(read.value());
}

} // namespace bmp2png
