// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One image of an optimised GIF animation: only the box that changed since the canvas before,
// its unchanged pixels transparent where that is smaller, with the smallest colour table that
// holds its colours and the smallest of several LZW encodings.
#include <optional>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QImage>

#include "transfold/core/gif_frames.h"

namespace transfold {

// A GIF colour table: its colours (opaque QRgb) in their order, and the index kept for transparent
// pixels (-1 for none). It is stored padded to 2 to the power bits() entries.
struct GifPalette {
    std::vector<QRgb> colors;
    int transparent = -1;
    QHash<QRgb, int> index;

    // Entries in use, the transparent one included.
    int size() const { return static_cast<int>(colors.size()) + (transparent >= 0 ? 1 : 0); }
    // The smallest table size, as a power of two from 1 to 8, that holds size() entries.
    int bits() const;
    // Adds a colour not yet in the table; its index.
    int add(QRgb color);
};

// The pixels of an indexed frame in their colours, Format_RGB32.
QImage ColorsOf(const GifIndexedFrame& frame);

// The global table of an animation whose first image is `first` (RGB32): its colours as they
// first appear, and a transparent index when the padded table has an entry to spare.
GifPalette GlobalPaletteOf(const QImage& first);

// An image as it is stored after its graphic control block: the image descriptor, its local
// table when it has one, and its image data. `transparent` is the index its control block names
// transparent, -1 for none.
struct GifStoredImage {
    QByteArray bytes;
    int transparent = -1;
};

// The image that turns a canvas showing `before` into `now` (both RGB32 of one size, at most 256
// colours in `now`): the box of the pixels that differ (a 1 x 1 corner when none do), or all of
// `now` when `before` is null. Of the ways to store it (opaque, or with unchanged pixels free to be
// transparent; the global table where it holds the colours, else a local table of the colours
// used; code tables reset when full or never) the smallest. `widest` also tries the other way of
// starting strings on unchanged pixels. Nothing when `now` has more than 256 colours or a side
// past 65535, or the pictures are not both RGB32 of one size.
std::optional<GifStoredImage> OptimizeGifImage(const QImage& before, const QImage& now,
                                               const GifPalette& global, bool widest);

} // namespace transfold
