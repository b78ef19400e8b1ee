// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_frames.h"

#include <QHash>
#include <QList>

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace transfold {

namespace {

constexpr int kGifMaxSide = 65535;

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
        std::copy(row, row + w, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return out;
}

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

std::optional<GifIndexedFrame> Quantized(const QImage& rgb)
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
    GifIndexedFrame out;
    out.width = w;
    out.height = h;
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

// giflib's colour map of the table, padded with black to a power of two entries, at least 2.
ColorMapObject* MakeMap(const GifIndexedFrame& frame)
{
    int bits = 1;
    while ((1 << bits) < static_cast<int>(frame.table.size())) {
        ++bits;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t k = 0; k < frame.table.size(); ++k) {
        entries[k] = {frame.table[k][0], frame.table[k][1], frame.table[k][2]};
    }
    return GifMakeMapObject(1 << bits, entries.data());
}

bool PutImage(GifFileType* gif, const GifIndexedFrame& frame, const ColorMapObject* localMap)
{
    if (EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, localMap) != GIF_OK) {
        return false;
    }
    for (int y = 0; y < frame.height; ++y) {
        auto* row =
            const_cast<GifByteType*>(frame.pixels.data()) + static_cast<std::ptrdiff_t>(y) * frame.width;
        if (EGifPutLine(gif, row, frame.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

// The application extension that makes a player loop: NETSCAPE2.0, sub-block 1, count 0 (for ever).
bool PutLoopForEver(GifFileType* gif)
{
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutDelay(GifFileType* gif, int delay)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_OK;
}

bool Fits(const GifIndexedFrame& frame)
{
    return frame.width > 0 && frame.height > 0 && frame.width <= kGifMaxSide && frame.height <= kGifMaxSide &&
           frame.pixels.size() == static_cast<std::size_t>(frame.width) * frame.height &&
           !frame.table.empty() && frame.table.size() <= 256;
}

// Opens giflib's encoder on `bytes` with the screen of `first` and its global table, calls
// `body`, then closes the file; empty when any step fails.
template <class Body>
QByteArray EncodeGif(const GifIndexedFrame& first, Body body)
{
    ColorMapObject* map = MakeMap(first);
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
    bool good = EGifPutScreenDesc(gif, first.width, first.height, 8, 0, map) == GIF_OK && body(gif);
    good = EGifCloseFile(gif, &error) == GIF_OK && good;
    GifFreeMapObject(map);
    return good ? bytes : QByteArray();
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
                if (table.size() == 256) {
                    return std::nullopt;
                }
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
    return std::async(std::launch::async, [image = std::move(image)] {
        // this thread's own OpenMP setting: libimagequant's parallel regions stay on it
        omp_set_num_threads(1);
        return IndexForGif(image);
    });
}

std::vector<std::optional<GifIndexedFrame>> IndexForGifInParallel(std::span<const QImage> images)
{
    const std::size_t workers = static_cast<std::size_t>(GifWorkerCount());
    std::vector<std::optional<GifIndexedFrame>> out(images.size());
    std::deque<std::future<std::optional<GifIndexedFrame>>> running;
    std::size_t started = 0;
    for (std::size_t k = 0; k < images.size(); ++k) {
        while (started < images.size() && running.size() < workers) {
            running.push_back(IndexForGifAsync(images[started++]));
        }
        out[k] = running.front().get();
        running.pop_front();
    }
    return out;
}

QByteArray EncodeGifImage(const GifIndexedFrame& frame)
{
    if (!Fits(frame)) {
        return {};
    }
    return EncodeGif(frame, [&frame](GifFileType* gif) { return PutImage(gif, frame, nullptr); });
}

QByteArray EncodeGifAnimation(std::span<const GifIndexedFrame> frames, std::span<const int> delays)
{
    if (frames.empty() || delays.size() != frames.size()) {
        return {};
    }
    for (const GifIndexedFrame& frame : frames) {
        if (!Fits(frame) || frame.width != frames[0].width || frame.height != frames[0].height) {
            return {};
        }
    }
    return EncodeGif(frames[0], [&](GifFileType* gif) {
        if (!PutLoopForEver(gif)) {
            return false;
        }
        for (std::size_t k = 0; k < frames.size(); ++k) {
            ColorMapObject* local = k == 0 ? nullptr : MakeMap(frames[k]);
            const bool good =
                (k == 0 || local != nullptr) && PutDelay(gif, delays[k]) && PutImage(gif, frames[k], local);
            GifFreeMapObject(local);
            if (!good) {
                return false;
            }
        }
        return true;
    });
}

} // namespace transfold
