// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_frame_optimizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <QRect>

#include "transfold/core/differing_box.h"
#include "transfold/core/gif_lzw.h"

namespace transfold {

namespace {

// The box's pixels row by row: each colour, and whether the canvas shows it already.
struct BoxPixels {
    QRect box;
    std::vector<QRgb> colors;
    // Runs parallel to `colors`: element k of both is the same pixel, counted row by row from the
    // box's top left.
    std::vector<bool> unchanged;
    bool anyUnchanged = false;
};

BoxPixels PixelsOf(const QImage& before, const QImage& now, const QRect& box)
{
    BoxPixels out{box, {}, {}, false};
    out.colors.reserve(static_cast<std::size_t>(box.width()) * box.height());
    out.unchanged.reserve(out.colors.capacity());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        // With no earlier image there is nothing to compare with, so every pixel counts as
        // changed.
        const auto* a = before.isNull() ? nullptr : reinterpret_cast<const QRgb*>(before.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool same = a != nullptr && a[x] == b[x];
            // The top byte is forced to opaque because GlobalPaletteOf() builds its keys the same
            // way; otherwise one colour could miss its own entry in the table.
            out.colors.push_back(b[x] | 0xFF000000u);
            out.unchanged.push_back(same);
            out.anyUnchanged = out.anyUnchanged || same;
        }
    }
    return out;
}

// The colours of the box's pixels, changed ones only or all, in their first order.
std::optional<GifPalette> LocalPalette(const BoxPixels& pixels, bool changedOnly, bool transparent)
{
    GifPalette palette;
    for (std::size_t k = 0; k < pixels.colors.size(); ++k) {
        if (changedOnly && pixels.unchanged[k]) {
            continue;
        }
        if (!palette.index.contains(pixels.colors[k])) {
            // A 257th colour cannot be indexed by one byte, so there is no local table for this
            // box.
            if (palette.colors.size() == 256) {
                return std::nullopt;
            }
            palette.add(pixels.colors[k]);
        }
    }
    if (transparent) {
        // The transparent index takes a slot of its own, so at most 255 colours may stand beside
        // it; with 255 it becomes index 255.
        if (palette.colors.size() >= 256) {
            return std::nullopt;
        }
        palette.transparent = static_cast<int>(palette.colors.size());
    }
    return palette;
}

bool Holds(const GifPalette& palette, const BoxPixels& pixels, bool changedOnly)
{
    // With `changedOnly`, an unchanged pixel may have a colour the table lacks, since it can be
    // drawn transparent instead.
    for (std::size_t k = 0; k < pixels.colors.size(); ++k) {
        if (!(changedOnly && pixels.unchanged[k]) && !palette.index.contains(pixels.colors[k])) {
            return false;
        }
    }
    return true;
}

void PutWord(QByteArray& out, int value)
{
    // GIF stores words low byte first: 300 (0x012C) goes out as 2C 01.
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// The image descriptor with the local table's flag and size, and the table itself.
QByteArray Descriptor(const QRect& box, const GifPalette* local)
{
    QByteArray out;
    out.append('\x2C');
    PutWord(out, box.x());
    PutWord(out, box.y());
    PutWord(out, box.width());
    PutWord(out, box.height());
    if (local == nullptr) {
        out.append('\0');
        return out;
    }
    // The high bit announces a local table and the low three bits hold its size exponent less one:
    // bits() of 3 gives 0x82 and a table of 8 entries, 24 bytes.
    out.append(static_cast<char>(0x80 | (local->bits() - 1)));
    // The table has to be filled up to its power of two; slots past the colours, the transparent
    // one among them, are written as black.
    for (int k = 0; k < (1 << local->bits()); ++k) {
        const QRgb c =
            k < static_cast<int>(local->colors.size()) ? local->colors[static_cast<std::size_t>(k)] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    return out;
}

// One way of storing the box: its table (local or the global one) and whether unchanged pixels
// may be transparent.
struct Way {
    // Not owned: it points to the global palette or into `locals` in OptimizeGifImage(), which
    // must outlive the Way and not move.
    const GifPalette* palette;
    bool local;
    bool transparent;
};

// Unchanged pixels drawn so as to make runs: a run of unchanged pixels turns transparent once it
// holds two colours (so that it does not break a run of its own colour), and in `single` also a
// run of one colour that a changed pixel ends. `own` holds each pixel's index in its own colour,
// the transparent index where the table has no such colour.
std::vector<std::uint8_t> RunsOfUnchanged(const BoxPixels& pixels, const std::vector<std::uint8_t>& own,
                                          std::uint8_t transparent, bool single)
{
    std::vector<std::uint8_t> out(own.size());
    std::size_t begin = 0;
    int same = 0;
    // `same` is 0 outside a run, 1 in a run that has kept one index so far, and 2 once the run is
    // transparent. For unchanged pixels A A B, the third differs, so the first two are refilled
    // and all three become transparent. For unchanged A A followed by a changed C, the result is A
    // A C, or transparent twice and then C when `single` is set. A run of one colour that reaches
    // the end of the box keeps its colour in both cases.
    for (std::size_t k = 0; k < own.size(); ++k) {
        if (!pixels.unchanged[k] && own[k] != transparent) {
            if (single && same == 1 && out[k - 1] != transparent) {
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(begin),
                          out.begin() + static_cast<std::ptrdiff_t>(k), transparent);
            }
            same = 0;
        } else if (same == 0) {
            begin = k;
            same = 1;
        } else if (same == 1 && own[k] != out[k - 1]) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(begin),
                      out.begin() + static_cast<std::ptrdiff_t>(k), transparent);
            same = 2;
        }
        out[k] = same > 1 ? transparent : own[k];
    }
    return out;
}

// The smallest image data of the box in `way` over the LZW choices and the ways of drawing
// unchanged pixels: made into runs as above, or left to the coder, each either transparent or,
// where the table holds it, in its own colour.
QByteArray SmallestData(const BoxPixels& pixels, const Way& way, bool widest)
{
    const GifPalette& palette = *way.palette;
    // A palette without a transparent index holds a negative number here; the 0 used instead does
    // not matter, because in such a way every pixel's colour is in the table.
    const auto transparent = static_cast<std::uint8_t>(std::max(palette.transparent, 0));
    std::vector<std::uint8_t> own(pixels.colors.size()), free(pixels.colors.size());
    for (std::size_t k = 0; k < pixels.colors.size(); ++k) {
        const auto found = palette.index.constFind(pixels.colors[k]);
        // The fallback is reached only by unchanged pixels of a transparent way, as the caller
        // admits a way only when its table holds all the colours it must draw.
        own[k] = found == palette.index.constEnd() ? transparent : static_cast<std::uint8_t>(found.value());
        free[k] = way.transparent && pixels.unchanged[k] ? transparent : own[k];
    }
    struct Try {
        std::vector<std::uint8_t> first;
        // Null stands for `first` of the same Try. A pointer to it could not be stored here,
        // because the Try objects move as `tries` grows; `own` and `free` stay in place.
        const std::vector<std::uint8_t>* second;
        LzwStart start;
    };
    std::vector<Try> tries;
    if (!way.transparent) {
        tries.push_back({own, &own, LzwStart::First});
    } else {
        tries.push_back({RunsOfUnchanged(pixels, own, transparent, false), nullptr, LzwStart::First});
        tries.push_back({RunsOfUnchanged(pixels, own, transparent, true), nullptr, LzwStart::First});
        tries.push_back({free, &free, LzwStart::First});
        tries.push_back({free, &own, LzwStart::LikeTheLast});
        tries.push_back({free, &own, LzwStart::Longest});
        if (widest) {
            tries.push_back({free, &own, LzwStart::First});
        }
    }
    // GIF allows no LZW code size below 2, so a table of two colours, with bits() of 1, still uses
    // 2.
    const int codeSize = std::max(2, palette.bits());
    // The time taken grows with this list. Each reset is tried with and without `waits`, except
    // kNever, which is tried once: 9 encodings per Try, or 15 with `widest`. A transparent way
    // thus takes 5 × 9 = 45 encodings, or 6 × 15 = 90.
    const std::vector<int> resets =
        widest ? std::vector<int>{0, 128, 256, 512, 1024, 2048, 4096, LzwReset::kNever}
               : std::vector<int>{0, 256, 1024, 4096, LzwReset::kNever};
    QByteArray best;
    for (const Try& t : tries) {
        for (const int reset : resets) {
            for (const bool waits : {false, true}) {
                if (waits && reset == LzwReset::kNever) {
                    continue;
                }
                const std::vector<std::uint8_t>& second = t.second != nullptr ? *t.second : t.first;
                QByteArray data = EncodeGifLzw(t.first, second, codeSize, {{reset}, t.start, waits});
                if (!data.isEmpty() && (best.isEmpty() || data.size() < best.size())) {
                    best = std::move(data);
                }
            }
        }
    }
    return best;
}

} // namespace

int GifPalette::bits() const
{
    // The smallest exponent whose table holds size() entries, kept from 1 to 8: a size of 5 gives
    // 3, and a size of 1 still gives 1.
    int bits = 1;
    while (bits < 8 && (1 << bits) < size()) {
        ++bits;
    }
    return bits;
}

int GifPalette::add(QRgb color)
{
    // Nothing here looks for duplicates or a full table, so callers check both before they add.
    const int at = static_cast<int>(colors.size());
    colors.push_back(color);
    index.insert(color, at);
    return at;
}

QImage ColorsOf(const GifIndexedFrame& frame)
{
    QImage out(frame.width, frame.height, QImage::Format_RGB32);
    // Entries past the frame's table stay 0, so a pixel with an index beyond it still reads a
    // defined value.
    std::array<QRgb, 256> colors{};
    for (std::size_t k = 0; k < frame.table.size() && k < colors.size(); ++k) {
        colors[k] = qRgb(frame.table[k][0], frame.table[k][1], frame.table[k][2]);
    }
    for (int y = 0; y < frame.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const std::uint8_t* in = frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * frame.width;
        for (int x = 0; x < frame.width; ++x) {
            row[x] = colors[in[x]];
        }
    }
    return out;
}

GifPalette GlobalPaletteOf(const QImage& first)
{
    GifPalette palette;
    for (int y = 0; y < first.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            // Once 256 colours are taken, later ones are passed over without an error; Holds()
            // then rules out the global table for a box that needs one of them.
            if (palette.colors.size() < 256 && !palette.index.contains(row[x] | 0xFF000000u)) {
                palette.add(row[x] | 0xFF000000u);
            }
        }
    }
    // Transparency uses only a slot that rounding up leaves spare, so it never enlarges the table:
    // 5 colours in 8 slots make index 5 transparent, while 4 colours in 4 slots leave none.
    if (static_cast<int>(palette.colors.size()) < (1 << palette.bits())) {
        palette.transparent = static_cast<int>(palette.colors.size());
    }
    return palette;
}

std::optional<GifStoredImage> OptimizeGifImage(const QImage& before, const QImage& now,
                                               const GifPalette& global, bool widest)
{
    const auto rgb = [](const QImage& image) { return image.format() == QImage::Format_RGB32; };
    // PixelsOf() casts rows to QRgb and uses one box on both images, so both must be RGB32 and of
    // equal size.
    if (now.isNull() || !rgb(now) || now.width() > kGifMaxSide || now.height() > kGifMaxSide ||
        (!before.isNull() && (!rgb(before) || before.size() != now.size()))) {
        return std::nullopt;
    }
    QRect box = before.isNull() ? now.rect() : DifferingBox(before, now);
    // Equal images still need an image of at least one pixel, so the top left one is stored; it is
    // unchanged and may be transparent.
    if (box.isNull()) {
        box = QRect(0, 0, 1, 1);
    }
    const BoxPixels pixels = PixelsOf(before, now, box);
    std::vector<GifPalette> locals;
    // `ways` keeps pointers into `locals`. The loop adds at most two palettes, so this reserve
    // keeps the second push_back from moving the first; a third kind of local table would need a
    // larger number.
    locals.reserve(2);
    std::vector<Way> ways;
    for (const bool transparent : {false, true}) {
        if (transparent && !pixels.anyUnchanged) {
            continue;
        }
        // The flag is passed twice: when unchanged pixels can be transparent, their colours need
        // no slot, but the transparent index does.
        if (std::optional<GifPalette> local = LocalPalette(pixels, transparent, transparent)) {
            locals.push_back(std::move(*local));
            ways.push_back({&locals.back(), true, transparent});
        }
        if ((!transparent || global.transparent >= 0) && Holds(global, pixels, transparent)) {
            ways.push_back({&global, false, transparent});
        }
    }
    std::optional<GifStoredImage> best;
    for (const Way& way : ways) {
        const QByteArray data = SmallestData(pixels, way, widest);
        if (data.isEmpty()) {
            continue;
        }
        // The descriptor is counted with the data, so a local table of 256 colours has to save
        // more than its 768 bytes to beat the global one.
        GifStoredImage image{Descriptor(box, way.local ? way.palette : nullptr) + data,
                             way.transparent ? way.palette->transparent : -1};
        if (!best || image.bytes.size() < best->bytes.size()) {
            best = std::move(image);
        }
    }
    // Empty when no table fits, for example when the changed pixels alone hold 257 colours, or
    // when no way gave any data.
    return best;
}

} // namespace transfold
