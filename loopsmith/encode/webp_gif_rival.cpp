// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_gif_rival.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "loopsmith/encode/color_table.h"
#include "loopsmith/encode/frame_plan.h"
#include "loopsmith/encode/lzw_encoder.h"

namespace loopsmith {
namespace {

// A GIF's header (13) and trailer (1); an animation's looping block (19).
constexpr std::size_t kFileBytes = 13 + 1;
constexpr std::size_t kLoopingBytes = 19;
// Each image's descriptor (10) and LZW code size (1); an animation's control blocks (8).
constexpr std::size_t kImageBytes = 10 + 1;
constexpr std::size_t kControlBytes = 8;

// Every colour of the frames in one table with a transparent entry, or nothing past 255.
std::optional<ColorTable> OneTable(const Composites& composites)
{
    ColorTable table;
    for (const Composite& frame : composites.frames) {
        Argb last = kTransparent;
        for (const Argb pixel : frame.pixels) {
            if (pixel != kTransparent && pixel != last && table.indexOf(pixel) < 0 && !table.add(pixel)) {
                return std::nullopt;
            }
            last = pixel;
        }
    }
    if (!table.addTransparent()) {
        return std::nullopt;
    }
    return table;
}

// The box of the pixels of `frame` that differ from `canvas` (`canvas` null: transparent), and
// whether one of them turns transparent.
Box ChangedBox(const std::vector<Argb>* canvas, const std::vector<Argb>& frame, int width, int height,
               bool& turnsTransparent)
{
    int left = width, top = height, right = -1, bottom = -1;
    turnsTransparent = false;
    const std::vector<Argb> clear =
        canvas == nullptr ? std::vector<Argb>(static_cast<std::size_t>(width)) : std::vector<Argb>{};
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        const Argb* was = canvas == nullptr ? clear.data() : canvas->data() + row;
        const Argb* now = frame.data() + row;
        if (std::equal(now, now + width, was)) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < width; ++x) {
            if (was[x] != now[x]) {
                turnsTransparent = turnsTransparent || now[x] == kTransparent;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? Box{0, 0, 1, 1} : Box{left, top, right - left + 1, bottom - top + 1};
}

// The index of `color`: in the table, or past 255 colours a byte of the colour standing for it.
int IndexOf(const std::optional<ColorTable>& table, Argb color)
{
    return table ? table->indexOf(color) : static_cast<int>((color ^ (color >> 8) ^ (color >> 16)) & 0xFF);
}

} // namespace

std::size_t PlainGifBytes(const Composites& composites)
{
    const std::optional<ColorTable> table = OneTable(composites);
    const int codeSize = table ? CodeSizeFor(table->size()) : 8;
    const std::size_t tableBytes = table ? std::size_t{3} << (table->sizeBits() + 1) : 0;
    // past 255 colours each frame carries a table of its own
    const std::size_t ownTableBytes = table ? 0 : 3 * 256;
    const bool animated = composites.frames.size() > 1;
    std::size_t bytes = kFileBytes + tableBytes + (animated ? kLoopingBytes : 0);
    const int transparent = table ? table->transparentIndex() : 0;
    LzwEncoder lzw;
    std::vector<std::uint8_t> drawn;
    std::vector<std::uint8_t> kept;
    const int width = composites.width;
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        const std::vector<Argb>& frame = composites.frames[k].pixels;
        const std::vector<Argb>* canvas = k == 0 ? nullptr : &composites.frames[k - 1].pixels;
        bool turnsTransparent = false;
        Box box = ChangedBox(canvas, frame, width, composites.height, turnsTransparent);
        if (turnsTransparent) { // the frame before is cleared: the frame is drawn whole
            canvas = nullptr;
            box = ChangedBox(nullptr, frame, width, composites.height, turnsTransparent);
        }
        // a pixel the canvas shows already may be drawn or left transparent, whichever codes
        // longer, the one or the other preferred where both do
        drawn.clear();
        kept.clear();
        for (int y = box.top; y < box.top + box.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            for (int x = box.left; x < box.left + box.width; ++x) {
                const Argb now = frame[row + x];
                const bool shown = canvas != nullptr && (*canvas)[row + x] == now;
                const int index = now == kTransparent ? transparent : IndexOf(table, now);
                drawn.push_back(static_cast<std::uint8_t>(index));
                kept.push_back(static_cast<std::uint8_t>(shown ? transparent : index));
            }
        }
        const int size = std::max(2, codeSize);
        const std::size_t codes = std::min(lzw.encode({kept, drawn}, size, ResetPolicy{}).size(),
                                           lzw.encode({drawn, kept}, size, ResetPolicy{}).size());
        bytes += kImageBytes + (animated ? kControlBytes : 0) + ownTableBytes + SubBlockedSize(codes);
    }
    return bytes;
}

} // namespace loopsmith
