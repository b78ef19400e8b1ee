// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of a WebP animation, each the smallest of a few ways to store what changed since the
// picture before, and the container that joins them.
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace transfold {

// How the frames are encoded: lossless (every pixel decodes to the picture's) unless a quality
// 0 ... 100 asks for lossy; `smallest` also tries libwebp's most costly method (6; lossless at
// quality 100) on every still.
struct WebPEncoding {
    std::optional<int> quality;
    bool smallest = false;
};

// One encoded frame: the still of its rectangle, placed on the canvas at rect.topLeft(), either
// replacing the canvas there (blend false) or drawn over it so that its transparent pixels keep
// what the canvas shows (blend true).
struct WebPFrame {
    QByteArray still;
    QRect rect;
    bool blend = false;
};

// The part of `now` that differs from `before`, its corner moved to even coordinates as a WebP
// frame's offset must be; a 1 x 1 corner when nothing differs, so that an equal frame is still a
// frame of its own. The same both ways round. Both pictures have one size.
QRect ChangedRect(const QImage& before, const QImage& now);

// The frame that turns the canvas showing `before` into `now` inside `rect` (all of `now` when
// `before` is null, the first frame). It keeps the smallest still of: the rectangle as it is; the
// rectangle with every pixel that `before` already shows made transparent and blended; and, for a
// rectangle of at least three quarters of the picture, the whole picture. Lossy, the pixels it
// draws are near their colours and its transparent ones keep the canvas exactly. Nothing when
// libwebp fails.
std::optional<WebPFrame> EncodeWebPFrame(const QImage& before, const QImage& now, const QRect& rect,
                                         const WebPEncoding& encoding);

// The frames in libwebp's animation container on a canvas of `size`, frame k shown for delays[k]
// hundredths, nothing disposed, looping for ever over a white opaque background. `delays` has an
// entry per frame. Empty when libwebp's container writer fails.
QByteArray AssembleWebP(const std::vector<WebPFrame>& frames, const std::vector<int>& delays,
                        const QSize& size);

} // namespace transfold
