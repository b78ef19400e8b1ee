// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One box of a composited frame as a single-image lossless WebP, blended over the canvas or not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/frame_plan.h"

namespace loopsmith {

// The canvas a frame is drawn on, read in place: the frame before (none for the first, a
// transparent canvas), with `cleared` (when not empty) cleared to transparent.
struct CanvasView {
    const std::vector<Argb>* shown = nullptr;
    Box cleared;
    int width = 0;

    Argb at(int x, int y) const
    {
        if (shown == nullptr || (x >= cleared.left && x < cleared.left + cleared.width && y >= cleared.top &&
                                 y < cleared.top + cleared.height)) {
            return kTransparent;
        }
        return (*shown)[static_cast<std::size_t>(y) * width + x];
    }

    // Row `y` of the canvas: the frame before's own row where nothing of it is cleared, else the
    // row put together in `scratch`, which must hold `width` pixels.
    const Argb* row(int y, std::vector<Argb>& scratch) const
    {
        const bool clearedRow = y >= cleared.top && y < cleared.top + cleared.height && cleared.width > 0;
        if (shown != nullptr && !clearedRow) {
            return shown->data() + static_cast<std::size_t>(y) * width;
        }
        if (shown == nullptr) {
            std::fill(scratch.begin(), scratch.end(), kTransparent);
            return scratch.data();
        }
        const auto start = shown->begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::copy(start, start + width, scratch.begin());
        std::fill(scratch.begin() + cleared.left, scratch.begin() + cleared.left + cleared.width,
                  kTransparent);
        return scratch.data();
    }
};

class FrameEncoder {
public:
    FrameEncoder(int method, float quality) : m_method(method), m_quality(quality) {}

    // The box of `frame` as a lossless WebP; when `blend`, pixels the canvas shows already are
    // left transparent, and nothing when a pixel must turn transparent, which blending cannot do.
    // Returns an empty vector when libwebp fails.
    std::vector<std::uint8_t> encode(const CanvasView& canvas, const std::vector<Argb>& frame, int width,
                                     const Box& box, bool blend) const;

    int method() const { return m_method; }

private:
    int m_method;
    float m_quality;
};

} // namespace loopsmith
