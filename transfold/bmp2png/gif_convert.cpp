// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/gif_convert.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "transfold/bmp2png/bmp_input.h"
#include "transfold/core/native_name.h"
#include "transfold/core/output_file.h"

namespace bmp2png {

namespace {

constexpr int kGifMaxSide = 65535;

// Colour indices, one byte a pixel row by row, with their colour table.
struct Indexed {
    std::vector<GifByteType> pixels;
    std::vector<GifColorType> table;
};

Indexed FromExact(const QImage& indexed)
{
    Indexed out;
    for (const QRgb color : indexed.colorTable()) {
        out.table.push_back({static_cast<GifByteType>(qRed(color)), static_cast<GifByteType>(qGreen(color)),
                             static_cast<GifByteType>(qBlue(color))});
    }
    const int w = indexed.width();
    out.pixels.resize(static_cast<std::size_t>(w) * indexed.height());
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        std::copy(row, row + w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return out;
}

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// 256 colours chosen and the picture dithered to them (libimagequant's default speed, full
// Floyd-Steinberg dithering); nothing when the library fails.
std::optional<Indexed> Quantized(const QImage& rgb)
{
    const QImage rgba = rgb.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    // libimagequant takes the rows as non-const pointers but only reads them
    std::vector<void*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        rows[y] = const_cast<uchar*>(rgba.constScanLine(y));
    }
    const std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba_rows(attr.get(), rows.data(), w, h, 0));
    if (!image) {
        return std::nullopt;
    }
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<liq_result, LiqDeleter> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    Indexed out;
    out.pixels.resize(static_cast<std::size_t>(w) * h);
    if (liq_write_remapped_image(result.get(), image.get(), out.pixels.data(), out.pixels.size()) != LIQ_OK) {
        return std::nullopt;
    }
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned k = 0; k < palette->count; ++k) {
        out.table.push_back({palette->entries[k].r, palette->entries[k].g, palette->entries[k].b});
    }
    return out;
}

int AppendToArray(GifFileType* gif, const GifByteType* data, int size)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

// giflib's encoder over the indices; an empty array when it fails.
QByteArray Encode(const Indexed& indexed, int w, int h)
{
    // a colour table holds a power of two entries, at least 2
    int bits = 1;
    while ((1 << bits) < static_cast<int>(indexed.table.size())) {
        ++bits;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    std::copy(indexed.table.begin(), indexed.table.end(), entries.begin());
    ColorMapObject* map = GifMakeMapObject(1 << bits, entries.data());
    if (map == nullptr) {
        return {};
    }
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToArray, &error);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return {};
    }
    EGifSetGifVersion(gif, true);
    bool good = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
                EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; good && y < h; ++y) {
        good = EGifPutLine(
                   gif, const_cast<GifByteType*>(indexed.pixels.data()) + static_cast<std::ptrdiff_t>(y) * w,
                   w) == GIF_OK;
    }
    good = EGifCloseFile(gif, &error) == GIF_OK && good;
    GifFreeMapObject(map);
    return good ? bytes : QByteArray();
}

} // namespace

QString GifPathFor(const QString& bmpPath)
{
    return WithSuffix(bmpPath, QStringLiteral(".gif"));
}

Result<GifEncoding> EncodeGif(const QImage& image, const QString& name)
{
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide) {
        return Status{StatusCode::Unsupported,
                      QStringLiteral("%1: a GIF holds at most %2 x %2 pixels, the picture has %3 x %4")
                          .arg(name)
                          .arg(kGifMaxSide)
                          .arg(image.width())
                          .arg(image.height())};
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    GifEncoding encoding;
    std::optional<Indexed> indexed;
    if (const std::optional<QImage> exact = ExactPalette(rgb)) {
        indexed = FromExact(*exact);
        encoding.exact = true;
    } else {
        indexed = Quantized(rgb);
    }
    if (!indexed) {
        return Status{StatusCode::Unwritable,
                      QStringLiteral("%1: cannot choose the GIF's colours").arg(name)};
    }
    encoding.colors = static_cast<int>(indexed->table.size());
    encoding.bytes = Encode(*indexed, rgb.width(), rgb.height());
    if (encoding.bytes.isEmpty()) {
        return Status{StatusCode::Unwritable, QStringLiteral("%1: cannot encode the GIF").arg(name)};
    }
    return encoding;
}

Result<Conversion> ConvertFileToGif(const QString& bmpPath)
{
    const QString gifPath = GifPathFor(bmpPath);
    if (transfold::AbsoluteName(gifPath) == transfold::AbsoluteName(bmpPath)) {
        return Status{StatusCode::SameName,
                      QStringLiteral("%1: its GIF name is the file itself; left alone").arg(bmpPath)};
    }
    const Result<QImage> read = ReadBmp(bmpPath);
    if (!read.ok()) {
        return read;
    }
    const Result<GifEncoding> encoded = EncodeGif(read.value(), bmpPath);
    if (!encoded.ok()) {
        return encoded;
    }
    if (const Status written = WriteConverted(bmpPath, gifPath, encoded.value().bytes); !written.ok()) {
        return written;
    }
    const QImage& bmp = read.value();
    Conversion result;
    result.outputPath = gifPath;
    result.description = QStringLiteral("%1x%2, GIF, %3 colours%4")
                             .arg(bmp.width())
                             .arg(bmp.height())
                             .arg(encoded.value().colors)
                             .arg(encoded.value().exact ? QString() : QStringLiteral(", dithered"));
    return result;
}

} // namespace bmp2png
