// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/frame_plan.h"

#include <algorithm>

namespace loopsmith {

std::optional<FramePlan> PlanFrame(const std::vector<Argb>& canvas, const std::vector<Argb>& frame, int width,
                                   int height, const std::optional<Box>& covering)
{
    int left = width, top = height, right = -1, bottom = -1;
    if (covering) {
        left = covering->left;
        top = covering->top;
        right = covering->left + covering->width - 1;
        bottom = covering->top + covering->height - 1;
    }
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const Argb was = canvas[row + x];
            const Argb now = frame[row + x];
            if (was == now) {
                continue;
            }
            if (now == kTransparent) {
                return std::nullopt;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    FramePlan plan;
    plan.box = right < 0 ? Box{0, 0, 1, 1} : Box{left, top, right - left + 1, bottom - top + 1};
    const Box& box = plan.box;
    plan.colors.reserve(static_cast<std::size_t>(box.width) * box.height);
    plan.free.reserve(plan.colors.capacity());
    for (int y = box.top; y < box.top + box.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = box.left; x < box.left + box.width; ++x) {
            plan.colors.push_back(frame[row + x]);
            plan.free.push_back(canvas[row + x] == frame[row + x] && frame[row + x] != kTransparent ? 1 : 0);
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

std::vector<Argb> Cleared(std::vector<Argb> canvas, int width, const Box& box)
{
    for (int y = box.top; y < box.top + box.height; ++y) {
        const auto row = canvas.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(row + box.left, row + box.left + box.width, kTransparent);
    }
    return canvas;
}

} // namespace loopsmith
