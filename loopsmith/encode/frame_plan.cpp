// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/frame_plan.h"

#include <algorithm>

namespace loopsmith {

// Compares canvases pixel by pixel to find the rectangle an image must draw and the pixels in it
// that may be left alone. PlanFrame gives up when a shown pixel would have to vanish;
// ClearedBetween finds the box of such pixels, which can be passed back as `covering`, and Cleared
// gives the canvas once a box is disposed of. Canvases are row-major, `width` times `height`
// pixels, and neither their sizes nor the boxes are checked here.
std::optional<FramePlan> PlanFrame(const std::vector<Argb>& canvas, const std::vector<Argb>& frame, int width,
                                   int height, const std::optional<Box>& covering)
{
    // Starts as an inverted, empty box, so the first difference sets all four sides through min
    // and max, and `right` still at -1 means nothing was found.
    int left = width, top = height, right = -1, bottom = -1;
    if (covering) {
        left = covering->left;
        top = covering->top;
        right = covering->left + covering->width - 1;
        bottom = covering->top + covering->height - 1;
    }
    for (int y = 0; y < height; ++y) {
        const Argb* was = canvas.data() + static_cast<std::size_t>(y) * width;
        const Argb* now = frame.data() + static_cast<std::size_t>(y) * width;
        // most rows of most frames are as they were: compared whole, then from both ends
        if (std::equal(was, was + width, now)) {
            continue;
        }
        int first = 0;
        // Needs no bounds check: the row is known to differ somewhere, so this scan and the one
        // from the right both stop there at the latest.
        while (was[first] == now[first]) {
            ++first;
        }
        int last = width - 1;
        while (was[last] == now[last]) {
            --last;
        }
        for (int x = first; x <= last; ++x) {
            if (now[x] == kTransparent && was[x] != kTransparent) {
                return std::nullopt;
            }
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    FramePlan plan;
    // Both edges are inclusive, so differences in columns 3 to 7 give a width of 7 - 3 + 1 = 5.
    plan.box = right < 0 ? Box{0, 0, 1, 1} : Box{left, top, right - left + 1, bottom - top + 1};
    const Box& box = plan.box;
    plan.colors.resize(static_cast<std::size_t>(box.width) * box.height);
    plan.free.resize(plan.colors.size());
    std::size_t at = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        const Argb* was = canvas.data() + static_cast<std::size_t>(y) * width + box.left;
        const Argb* now = frame.data() + static_cast<std::size_t>(y) * width + box.left;
        for (int x = 0; x < box.width; ++x, ++at) {
            plan.colors[at] = now[x];
            // A pixel transparent on both sides is not marked free, as `colors` already holds
            // kTransparent for it.
            plan.free[at] = was[x] == now[x] && now[x] != kTransparent ? 1 : 0;
        }
    }
    return plan;
}

std::optional<Box> ClearedBetween(const std::vector<Argb>& before, const std::vector<Argb>& after, int width,
                                  int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (after[row + x] == kTransparent && before[row + x] != kTransparent) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// The canvas is taken by value, so a caller that passes an lvalue keeps its own unchanged.
std::vector<Argb> Cleared(std::vector<Argb> canvas, int width, const Box& box)
{
    for (int y = box.top; y < box.top + box.height; ++y) {
        const auto row = canvas.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(row + box.left, row + box.left + box.width, kTransparent);
    }
    return canvas;
}

} // namespace loopsmith
