// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "transfold/core/native_name.h"

namespace transfold {

namespace {

// Turns BMP bytes or a BMP file into a QImage. ParseHeader checks the header and fills a Header
// with sizes, masks and palette position; DecodeBmp uses it to refuse short data and allocate the
// image, then Decoder fills the image from plain rows or an RLE stream. ReadBmpFile reads just the
// head first, parses it to learn how many bytes are worth reading, reads on to that point and
// passes everything to DecodeBmp, which parses again. Failures travel as a status, to which
// ReadBmpFile adds the path.
constexpr qint64 kFileHeaderBytes = 14;
constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
// The file header, the largest info header (124 bytes), 16 bytes of masks and a 256-entry palette.
constexpr qint64 kHeadBytes = kFileHeaderBytes + 124 + 16 + 256 * 4;

Status Fault(StatusCode code, QString cause)
{
    return {code, std::move(cause)};
}

// Reads `size` bytes, at most 4, as a little-endian number, starting with the highest: the bytes
// 36 10 (hex) give 0x1036. The caller must have checked that they lie within the view.
quint32 Le(QByteArrayView bytes, qint64 at, int size)
{
    quint32 value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | static_cast<uchar>(bytes[at + k]);
    }
    return value;
}

// One channel of a bit-field pixel: where its bits lie and how to widen them to 8 bits.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        if (m != 0) {
            // For the mask 0x03E0 the shift is 5 and the width 5. The width runs from the lowest
            // to the highest set bit, so gaps in a mask count as bits.
            shift = std::countr_zero(m);
            bits = std::bit_width(m >> shift);
        }
    }
    // Fewer than 8 bits are repeated to fill 8 (5-bit 31 becomes 255, 6-bit 32 becomes 130); more
    // than 8 keep their top 8.
    int Value(quint32 pixel) const
    {
        if (bits == 0) {
            return 0;
        }
        const quint32 v = (pixel & mask) >> shift;
        if (bits >= 8) {
            return static_cast<int>(v >> (bits - 8));
        }
        quint32 wide = 0;
        int filled = 0;
        // A 3-bit 5 (101) grows to 101101101, nine bits, and loses its last one: 10110110, or 182.
        // All ones end at 255 and zero at 0.
        while (filled < 8) {
            wide = (wide << bits) | v;
            filled += bits;
        }
        return static_cast<int>(wide >> (filled - 8));
    }
};

struct Header {
    qint64 width = 0;
    qint64 height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = kRgb;
    qint64 pixelOffset = 0;
    qint64 paletteAt = 0;
    int paletteEntryBytes = 4;
    qint64 paletteCount = 0;        // entries the header asks for, before clipping to the file
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
};

// Reads and checks the headers only; `bytes` need hold no more than them.
Status ParseHeader(QByteArrayView bytes, Header& h)
{
    if (!LooksLikeBmp(bytes)) {
        return Fault(StatusCode::NotBmp, QStringLiteral("not a BMP file"));
    }
    if (bytes.size() < kFileHeaderBytes + 4) {
        return Fault(StatusCode::Truncated, QStringLiteral("truncated BMP file (it ends inside its header)"));
    }
    h.pixelOffset = Le(bytes, 10, 4);
    const qint64 infoSize = Le(bytes, 14, 4);
    if (infoSize != 12 && (infoSize < 40 || infoSize > 4096)) {
        return Fault(StatusCode::Unsupported,
                     QStringLiteral("unsupported BMP header of %1 bytes").arg(infoSize));
    }
    // Longer headers are accepted, but no field past byte 124 of one is used, so only that much
    // must be present.
    const qint64 needed = kFileHeaderBytes + (infoSize == 12 ? 12 : std::min<qint64>(infoSize, 124));
    if (bytes.size() < needed) {
        return Fault(StatusCode::Truncated, QStringLiteral("truncated BMP file (it ends inside its header)"));
    }
    qint64 colorsUsed = 0;
    if (infoSize == 12) {
        h.width = Le(bytes, 18, 2);
        h.height = Le(bytes, 20, 2);
        h.bitsPerPixel = static_cast<int>(Le(bytes, 24, 2));
        h.paletteEntryBytes = 3;
    } else {
        // Both are signed 32-bit numbers here, and a negative height means rows stored from the
        // top. Held in 64 bits, even the smallest one can be negated without overflow.
        h.width = static_cast<qint32>(Le(bytes, 18, 4));
        h.height = static_cast<qint32>(Le(bytes, 22, 4));
        h.bitsPerPixel = static_cast<int>(Le(bytes, 28, 2));
        h.compression = Le(bytes, 30, 4);
        colorsUsed = Le(bytes, 46, 4);
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    const int bpp = h.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return Fault(StatusCode::Unsupported,
                     QStringLiteral("unsupported BMP of %1 bits per pixel").arg(bpp));
    }
    const quint32 c = h.compression;
    const bool fits = c == kRgb || (c == kRle8 && bpp == 8) || (c == kRle4 && bpp == 4) ||
                      ((c == kBitFields || c == kAlphaBitFields) && (bpp == 16 || bpp == 32));
    if (!fits) {
        return Fault(StatusCode::Unsupported,
                     QStringLiteral("unsupported BMP compression %1 at %2 bits per pixel").arg(c).arg(bpp));
    }
    if ((c == kRle8 || c == kRle4) && h.topDown) {
        return Fault(StatusCode::Unsupported, QStringLiteral("a compressed BMP cannot be stored top-down"));
    }
    if (h.width <= 0 || h.height <= 0) {
        return Fault(StatusCode::Unsupported,
                     QStringLiteral("the BMP has no pixels (%1 x %2)").arg(h.width).arg(h.height));
    }
    // Counts four bytes for each decoded pixel. Dividing the limit by the height avoids a large
    // product; the check above has ruled out a zero height.
    if (h.width > static_cast<qint64>(kDecodedPictureLimitMb) * 1048576 / 4 / h.height) {
        return Fault(StatusCode::TooLarge, TooLargeCause(h.width, h.height));
    }
    h.paletteAt = kFileHeaderBytes + infoSize;
    if (c == kBitFields || c == kAlphaBitFields) {
        const int count = c == kBitFields ? 3 : 4;
        // a 40-byte header is followed by the masks; larger ones hold them from byte 40 on
        const qint64 at = infoSize == 40 ? h.paletteAt : kFileHeaderBytes + 40;
        // A 40-byte header has three or four masks, depending on the compression; a longer one has
        // an alpha mask only from 56 bytes on, so a 52-byte header gives three and alpha stays 0.
        const int present = infoSize == 40 ? count : (infoSize >= 56 ? 4 : 3);
        if (bytes.size() < at + 4 * present) {
            return Fault(StatusCode::Truncated,
                         QStringLiteral("truncated BMP file (it ends inside its colour masks)"));
        }
        for (int k = 0; k < present; ++k) {
            h.masks[k] = Le(bytes, at + 4 * k, 4);
        }
        if (c == kBitFields && infoSize == 40) {
            h.masks[3] = 0;
        }
        if (infoSize == 40) {
            h.paletteAt += 4 * count;
        }
    } else if (bpp == 16) {
        // Without masks, 16 bits hold five each of red, green and blue; the top bit is ignored and
        // the picture is opaque.
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (bpp >= 24) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    if (bpp <= 8) {
        // The count in the header is used only when it is smaller than the depth allows: at 4 bits
        // 5 stays 5, while 0 or 300 gives 16.
        const qint64 full = qint64{1} << bpp;
        h.paletteCount = colorsUsed > 0 && colorsUsed < full ? colorsUsed : full;
    }
    return {};
}

// The bytes of stored row data the pixels need, up to the last pixel of the last row.
qint64 Stride(const Header& h)
{
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes.
    return (h.width * h.bitsPerPixel + 31) / 32 * 4;
}

qint64 PixelBytes(const Header& h)
{
    // The last row needs no padding: three rows of 5 pixels at 24 bits need 2 x 16 + 15 = 47
    // bytes.
    return (h.height - 1) * Stride(h) + (h.width * h.bitsPerPixel + 7) / 8;
}

bool IsRle(const Header& h)
{
    return h.compression == kRle8 || h.compression == kRle4;
}

// The most bytes an RLE stream of this size can usefully take: a two-byte run for every pixel
// and an end of line for every row.
qint64 RleBound(const Header& h)
{
    // The closing 2 are for the end-of-bitmap code: 4 x 3 pixels give 24 + 6 + 2 = 32.
    return 2 * h.width * h.height + 2 * h.height + 2;
}

// Holds references to the header and image, so both must outlive it. It expects a header
// ParseHeader accepted and an image of that size with 32-bit pixels, as Row hands out lines as
// QRgb.
class Decoder {
public:
    Decoder(QByteArrayView bytes, const Header& h, QImage& image) : m_bytes(bytes), m_h(h), m_image(image) {}

    Status Run()
    {
        if (m_h.bitsPerPixel <= 8) {
            ReadPalette();
        }
        if (m_h.pixelOffset > m_bytes.size()) {
            return Fault(StatusCode::Truncated,
                         QStringLiteral("truncated BMP file (its pixels would start past its end)"));
        }
        return IsRle(m_h) ? RunRle() : RunRows();
    }

private:
    void ReadPalette()
    {
        // The palette stops where the pixels start if that lies behind it: at 54 with pixels at 62
        // there is room for two 4-byte entries, whatever the header asks for. A pixel offset
        // before the palette says nothing about its length, so the file's end is the limit then.
        qint64 end = m_bytes.size();
        if (m_h.pixelOffset > m_h.paletteAt && m_h.pixelOffset < end) {
            end = m_h.pixelOffset;
        }
        const qint64 fit = std::max<qint64>(0, (end - m_h.paletteAt) / m_h.paletteEntryBytes);
        const qint64 count = std::min(m_h.paletteCount, fit);
        // indices past the stored palette show black, as does an empty palette's index 0
        m_palette.assign(256, qRgb(0, 0, 0));
        for (qint64 k = 0; k < count; ++k) {
            const qint64 at = m_h.paletteAt + k * m_h.paletteEntryBytes;
            m_palette[k] = qRgb(static_cast<uchar>(m_bytes[at + 2]), static_cast<uchar>(m_bytes[at + 1]),
                                static_cast<uchar>(m_bytes[at]));
        }
    }

    QRgb* Row(qint64 storedRow)
    {
        // Unless stored top-down, row 0 of the file is the lowest line of the picture.
        const qint64 y = m_h.topDown ? storedRow : m_h.height - 1 - storedRow;
        return reinterpret_cast<QRgb*>(m_image.scanLine(static_cast<int>(y)));
    }

    Status RunRows()
    {
        // Not negative, because Run has refused an offset past the end.
        const qint64 available = m_bytes.size() - m_h.pixelOffset;
        if (available < PixelBytes(m_h)) {
            return Fault(StatusCode::Truncated,
                         QStringLiteral("truncated BMP file (it ends before its pixels do)"));
        }
        const Channel red(m_h.masks[0]), green(m_h.masks[1]), blue(m_h.masks[2]), alpha(m_h.masks[3]);
        const auto* data = reinterpret_cast<const uchar*>(m_bytes.data()) + m_h.pixelOffset;
        const int bpp = m_h.bitsPerPixel;
        for (qint64 row = 0; row < m_h.height; ++row) {
            const uchar* in = data + row * Stride(m_h);
            QRgb* out = Row(row);
            for (qint64 x = 0; x < m_h.width; ++x) {
                if (bpp <= 8) {
                    const qint64 bit = x * bpp;
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 starts at bit
                    // 4 and shifts by 0 for the low half; at 1 bit, x = 10 reads byte 1 shifted
                    // right by 5.
                    const int index = (in[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                    out[x] = m_palette[index];
                } else if (bpp == 24) {
                    out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                } else {
                    const int size = bpp / 8;
                    quint32 pixel = 0;
                    for (int k = size - 1; k >= 0; --k) {
                        pixel = (pixel << 8) | in[size * x + k];
                    }
                    // Without an alpha mask the pixel is opaque, whatever its spare bits hold;
                    // RGB32 also expects 255 in that byte.
                    const int a = alpha.mask != 0 ? alpha.Value(pixel) : 255;
                    out[x] = qRgba(red.Value(pixel), green.Value(pixel), blue.Value(pixel), a);
                }
            }
        }
        return {};
    }

    void Put(qint64 x, qint64 row, int index)
    {
        // Pixels past the right edge or the last row are dropped, so runs and moves need no limits
        // of their own. Neither coordinate can be negative, as the codes only add to them or set x
        // to 0.
        if (x < m_h.width && row < m_h.height) {
            Row(row)[x] = m_palette[index];
        }
    }

    // RLE8 and RLE4 streams: a count and a value, or 0 and an escape: 0 ends a line, 1 ends the
    // bitmap, 2 moves by the next two bytes, 3..255 are that many literal pixels padded to 16 bits.
    Status RunRle()
    {
        const bool four = m_h.compression == kRle4;
        // A stream may skip pixels by moving on or ending early, and those keep colour 0.
        m_image.fill(m_palette[0]);
        const auto at = [&](qint64 k) { return static_cast<uchar>(m_bytes[k]); };
        qint64 pos = m_h.pixelOffset;
        qint64 x = 0, row = 0;
        const qint64 end = m_bytes.size();
        const Status cut =
            Fault(StatusCode::Truncated,
                  QStringLiteral("truncated BMP file (its RLE data ends before its pixels do)"));
        while (row < m_h.height) {
            if (pos + 2 > end) {
                // a stream that has drawn its last row's pixels may leave out the final codes
                if (row == m_h.height - 1 && x >= m_h.width) {
                    break;
                }
                return cut;
            }
            const int count = at(pos), value = at(pos + 1);
            pos += 2;
            if (count > 0) {
                for (int k = 0; k < count; ++k) {
                    // An RLE4 run alternates the two halves of its value, high first: count 5 and
                    // value 0x12 draw 1 2 1 2 1.
                    Put(x + k, row, four ? (k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
                }
                // x may pass the width; a run does not wrap to the next row, since only an escape
                // code changes the row.
                x += count;
            } else if (value == 0) {
                x = 0;
                ++row;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (pos + 2 > end) {
                    return cut;
                }
                x += at(pos);
                row += at(pos + 1);
                pos += 2;
            } else {
                // Five RLE4 literals take 3 bytes, and the position moves on by 4. Only the 3 must
                // be present, so a stream may end without the padding.
                const qint64 stored = four ? (value + 1) / 2 : value;
                if (pos + stored > end) {
                    return cut;
                }
                for (int k = 0; k < value; ++k) {
                    const int byte = at(pos + (four ? k / 2 : k));
                    Put(x + k, row, four ? (k % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
                }
                x += value;
                pos += (stored + 1) / 2 * 2;
            }
        }
        return {};
    }

    QByteArrayView m_bytes;
    const Header& m_h;
    QImage& m_image;
    std::vector<QRgb> m_palette;
};

} // namespace

QString TooLargeCause(qint64 width, qint64 height)
{
    return QStringLiteral("the picture is too large (%1 x %2 pixels; at most %3 MB decoded)")
        .arg(width)
        .arg(height)
        .arg(kDecodedPictureLimitMb);
}

bool LooksLikeBmp(QByteArrayView bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Result<QImage> DecodeBmp(QByteArrayView bytes)
{
    Header h;
    if (Status parsed = ParseHeader(bytes, h); !parsed.ok()) {
        return parsed;
    }
    // checked again before the pixels are allocated, so that a short file costs no memory
    if (h.pixelOffset > bytes.size() || (!IsRle(h) && bytes.size() - h.pixelOffset < PixelBytes(h))) {
        return Fault(StatusCode::Truncated,
                     QStringLiteral("truncated BMP file (it ends before its pixels do)"));
    }
    const bool alpha = h.masks[3] != 0;
    QImage image(static_cast<int>(h.width), static_cast<int>(h.height),
                 alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        return Fault(StatusCode::Unreadable,
                     QStringLiteral("not enough memory for %1 x %2 pixels").arg(h.width).arg(h.height));
    }
    if (Status decoded = Decoder(bytes, h, image).Run(); !decoded.ok()) {
        return decoded;
    }
    return image;
}

Result<QImage> ReadBmpFile(const QString& path)
{
    const auto named = [&](const Status& fault) {
        return Status{fault.code(), QStringLiteral("%1: %2").arg(path, fault.message())};
    };
    const auto unreadable = [&](int error) {
        return named(Fault(StatusCode::Unreadable, QString::fromLocal8Bit(std::strerror(error))));
    };
    // opened without waiting, so that a FIFO put in the file's place after it was checked cannot
    // hold the read for ever; only a regular file is read
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return unreadable(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved because close may change errno.
        const int error = errno;
        ::close(fd);
        return unreadable(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return named(Fault(StatusCode::Unreadable, QStringLiteral("not a regular file")));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // up to `wanted` bytes in pieces, so that a header promising more than the file holds
    // allocates no more than it has; the errno of a failed read, or 0
    QByteArray bytes;
    // A second call goes on from where the first stopped. Reaching the file's end is no error
    // here: `bytes` just stays shorter, and the parser or decoder reports the truncation.
    const auto readUpTo = [&](qint64 wanted) {
        constexpr qint64 kPiece = 16 * 1048576;
        while (bytes.size() < wanted) {
            const qsizetype had = bytes.size();
            const qint64 piece = std::min(kPiece, wanted - had);
            bytes.resize(had + static_cast<qsizetype>(piece));
            const ssize_t got = ::read(fd, bytes.data() + had, static_cast<size_t>(piece));
            // An interrupted read gave nothing, so the bytes just added are taken off and the read
            // is tried again.
            if (got < 0 && errno == EINTR) {
                bytes.resize(had);
                continue;
            }
            bytes.resize(had + std::max<qsizetype>(0, got));
            if (got < 0) {
                return errno;
            }
            if (got == 0) {
                break;
            }
        }
        return 0;
    };
    const auto finish = [&](Result<QImage> result) {
        ::close(fd);
        return result;
    };
    if (const int error = readUpTo(kHeadBytes); error != 0) {
        return finish(unreadable(error));
    }
    Header h;
    if (Status parsed = ParseHeader(bytes, h); !parsed.ok()) {
        return finish(named(parsed));
    }
    // Room for a full palette as well as the pixels: the offset may point before the palette's
    // end, and then the larger start still brings in all 256 entries.
    const qint64 wanted =
        std::max(h.pixelOffset, h.paletteAt + 256 * 4) + (IsRle(h) ? RleBound(h) : PixelBytes(h));
    if (const int error = readUpTo(wanted); error != 0) {
        return finish(unreadable(error));
    }
    ::close(fd);
    Result<QImage> decoded = DecodeBmp(bytes);
    if (!decoded.ok()) {
        return named(decoded);
    }
    return decoded;
}

} // namespace transfold
