// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_frames.h"

#include <algorithm>
#include <memory>
#include <omp.h>

#include <QHash>
#include <QList>

#include <libimagequant.h>

#include "transfold/core/gif_writer.h"

namespace transfold {

namespace {

// Turns pictures into colour indices with a table of at most 256 colours, and hands such frames to
// GifWriter to be encoded. Indexing first tries to keep the picture's own colours and falls back
// to libimagequant only when there are too many. Frames share no state, so they can be indexed
// side by side in separate threads, but encoding takes them one after another in playing order.
// Failure is reported as an empty optional or an empty byte array.
GifIndexedFrame FromExact(const QImage& indexed)
{
    GifIndexedFrame out;
    out.width = indexed.width();
    out.height = indexed.height();
    out.exact = true;
    for (const QRgb color : indexed.colorTable()) {
        out.table.push_back({static_cast<std::uint8_t>(qRed(color)), static_cast<std::uint8_t>(qGreen(color)),
                             static_cast<std::uint8_t>(qBlue(color))});
    }
    const int w = indexed.width();
    out.pixels.resize(static_cast<std::size_t>(w) * indexed.height());
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        // QImage pads each row to a multiple of four bytes, so a row 5 pixels wide takes 8.
        // Copying w bytes a row leaves the padding out, as GifIndexedFrame needs.
        std::copy(row, row + w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return out;
}

// The overloads let one deleter serve all three handle types. In Quantized the handles are
// released in reverse order of creation: result, image, attributes.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

std::optional<GifIndexedFrame> Quantized(const QImage& rgb)
{
    // RGBA8888 fixes the byte order in memory as red, green, blue, alpha, which libimagequant
    // expects, whatever the processor's byte order.
    const QImage rgba = rgb.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    // libimagequant takes the rows as non-const pointers but only reads them
    std::vector<void*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // These pointers reach into rgba's own buffer, so rgba and rows must outlive the
        // liq_image. Both are declared before it and are therefore destroyed after it.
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
    GifIndexedFrame out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * h);
    if (liq_write_remapped_image(result.get(), image.get(), out.pixels.data(), out.pixels.size()) != LIQ_OK) {
        return std::nullopt;
    }
    // The palette is read after remapping because remapping may still adjust its colours; read
    // earlier, it might not fit the indices.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned k = 0; k < palette->count; ++k) {
        out.table.push_back({palette->entries[k].r, palette->entries[k].g, palette->entries[k].b});
    }
    return out;
}

} // namespace

std::optional<QImage> ExactPalette(const QImage& image)
{
    // RGB32 pixels read as ARGB32 are the same opaque colours, so the decoder's picture is not copied
    const QImage argb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QHash<QRgb, int> indexOf;
    QList<QRgb> table;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            auto found = indexOf.constFind(in[x]);
            if (found == indexOf.constEnd()) {
                // Indices 0 to 255 fill one byte, so the 257th distinct colour ends the search at
                // once, without scanning the rest.
                if (table.size() == 256) {
                    return std::nullopt;
                }
                // The new index is the table's size before the colour is appended, which keeps map
                // and table in step: red, blue, red gives indices 0, 1, 0 and the table red, blue.
                found = indexOf.insert(in[x], static_cast<int>(table.size()));
                table << in[x];
            }
            out[x] = static_cast<uchar>(found.value());
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

std::optional<GifIndexedFrame> IndexForGif(const QImage& image)
{
    // Dropping alpha first merges colours that differ only in it, so they count once towards the
    // 256.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (const std::optional<QImage> exact = ExactPalette(rgb)) {
        return FromExact(*exact);
    }
    return Quantized(rgb);
}

int GifWorkerCount()
{
    return std::max(1, omp_get_max_threads());
}

std::future<std::optional<GifIndexedFrame>> IndexForGifAsync(QImage image)
{
    // The async policy forces a new thread; a deferred task would run in the thread that asks for
    // the result and change its OpenMP setting. The future's destructor waits for the task, so
    // callers must hold several futures to gain from running side by side.
    return std::async(std::launch::async, [image = std::move(image)] {
        // this thread's own OpenMP setting: libimagequant's parallel regions stay on it
        omp_set_num_threads(1);
        return IndexForGif(image);
    });
}

QByteArray EncodeGifImage(const GifIndexedFrame& frame)
{
    GifWriter writer(false);
    return writer.add(frame, std::nullopt) ? writer.finish() : QByteArray();
}

QByteArray EncodeGifAnimation(std::span<const GifIndexedFrame> frames, std::span<const int> delays)
{
    if (frames.empty() || delays.size() != frames.size()) {
        return {};
    }
    GifWriter writer(true);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // add() also refuses a frame whose size differs from the first one's. On an early return
        // the writer's destructor closes the encoder.
        if (!writer.add(frames[k], delays[k])) {
            return {};
        }
    }
    return writer.finish();
}

} // namespace transfold
