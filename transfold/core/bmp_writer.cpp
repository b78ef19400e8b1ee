// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/bmp_writer.h"

#include "transfold/core/output_file.h"

namespace transfold {

namespace {

// The pixels start right behind the two headers, at byte 54, since a 24-bit bitmap carries no
// palette.
constexpr int kHeaderSize = 14 + 40;

// Stores the low byte first, so the file is little-endian whatever the machine's byte order.
// Writing single bytes also lets p be unaligned, as the fields at offsets 2 and 10 are.
void PutU16(char* p, std::uint32_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(char* p, std::uint32_t v)
{
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

} // namespace

QByteArray EncodeBmp(const Picture& picture)
{
    if (picture.isNull()) {
        return {};
    }
    const auto w = static_cast<std::uint32_t>(picture.width());
    const auto h = static_cast<std::uint32_t>(picture.height());
    // rows of 3 bytes per pixel padded to 4 bytes; widths and heights stay below 2^15 here,
    // so the products cannot overflow 32 bits
    const std::uint32_t rowSize = (3 * w + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * h;
    // Zero-filled, so the row padding and the header fields not set below need no writes of their
    // own. With a width of 5, a row is (15 + 3) & ~3 = 16 bytes, the last one padding.
    QByteArray out(static_cast<qsizetype>(kHeaderSize + imageSize), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, kHeaderSize + imageSize);
    PutU32(p + 10, kHeaderSize); // offset of the pixels
    PutU32(p + 14, 40);          // BITMAPINFOHEADER
    PutU32(p + 18, w);
    PutU32(p + 22, h);  // positive: rows bottom-up
    PutU16(p + 26, 1);  // planes
    PutU16(p + 28, 24); // bits per pixel
    PutU32(p + 30, 0);  // BI_RGB
    PutU32(p + 34, imageSize);
    // The field counts pixels per metre: 96 / 0.0254 is 3779.5, rounded up.
    PutU32(p + 38, 3780); // 96 dpi
    PutU32(p + 42, 3780);
    const QImage& image = picture.image();
    for (std::uint32_t row = 0; row < h; ++row) {
        // The first row in the file is the picture's last line, h - 1.
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(image.constScanLine(static_cast<int>(h - 1 - row)));
        char* dst = p + kHeaderSize + static_cast<std::size_t>(row) * rowSize;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t px = src[x]; // 0xFFRRGGBB
            // BMP stores blue, green, red; the top byte of px is dropped.
            dst[3 * x] = static_cast<char>(px & 0xFF);
            dst[3 * x + 1] = static_cast<char>((px >> 8) & 0xFF);
            dst[3 * x + 2] = static_cast<char>((px >> 16) & 0xFF);
        }
    }
    return out;
}

Status WriteBmpFile(const QString& path, const Picture& picture)
{
    // Refused before WriteWholeFile is called, because EncodeBmp would give it an empty array to
    // write.
    if (picture.isNull()) {
        return {StatusCode::NothingToSave,
                QStringLiteral("%1: nothing to write (the picture is empty)").arg(path)};
    }
    return WriteWholeFile(path, EncodeBmp(picture));
}

} // namespace transfold
