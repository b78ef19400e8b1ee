// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_gif_rival.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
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

// Counts the bytes of GIF's LZW codes, each code as long as the table allows, without writing
// them: a pixel takes its first value where that continues the code, else its second.
class LzwCount {
public:
    explicit LzwCount(int codeSize)
        : m_codeSize(codeSize),
          m_stride(1 << codeSize),
          m_next(std::size_t{kCodes} << codeSize, 0)
    {}

    std::size_t bytes(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second)
    {
        reset();
        std::size_t bits = m_width; // the clear code that starts the image
        std::uint16_t current = first.empty() ? 0 : first[0];
        for (std::size_t i = 1; i < first.size(); ++i) {
            std::uint16_t longer = m_next[slot(current, first[i])];
            if (longer == 0 && second[i] != first[i]) {
                longer = m_next[slot(current, second[i])];
            }
            if (longer != 0) {
                current = longer;
                continue;
            }
            bits += m_width;
            if (m_free < kCodes) {
                m_next[slot(current, first[i])] = m_free;
                m_used.push_back(slot(current, first[i]));
                ++m_free;
                if (m_free > (1 << m_width) && m_width < 12) {
                    ++m_width;
                }
            } else { // a full table starts afresh after a clear code
                bits += m_width;
                reset();
            }
            current = first[i];
        }
        bits += 2 * m_width; // the last code and the end code
        return (bits + 7) / 8;
    }

private:
    static constexpr int kCodes = 4096;

    std::size_t slot(std::uint16_t code, std::uint8_t value) const
    {
        return static_cast<std::size_t>(code) * m_stride + value;
    }

    void reset()
    {
        for (const std::size_t used : m_used) {
            m_next[used] = 0;
        }
        m_used.clear();
        m_width = m_codeSize + 1;
        m_free = static_cast<std::uint16_t>(m_stride + 2); // past the clear and end codes
    }

    int m_codeSize;
    int m_stride;
    std::vector<std::uint16_t> m_next; // code * m_stride + value -> longer code, 0: none
    std::vector<std::size_t> m_used;
    int m_width = 0;
    std::uint16_t m_free = 0;
};

} // namespace

std::size_t PlainGifBytes(const Composites& composites)
{
    const std::atomic<std::size_t> all = SIZE_MAX;
    return PlainGifBytes(composites, all);
}

std::size_t PlainGifBytes(const Composites& composites, const std::atomic<std::size_t>& enough)
{
    const std::optional<ColorTable> table = OneTable(composites);
    const int codeSize = table ? CodeSizeFor(table->size()) : 8;
    const std::size_t tableBytes = table ? std::size_t{3} << (table->sizeBits() + 1) : 0;
    // past 255 colours each frame carries a table of its own
    const std::size_t ownTableBytes = table ? 0 : 3 * 256;
    const bool animated = composites.frames.size() > 1;
    std::size_t bytes = kFileBytes + tableBytes + (animated ? kLoopingBytes : 0);
    const int transparent = table ? table->transparentIndex() : 0;
    LzwCount lzw(std::max(2, codeSize));
    std::vector<std::uint8_t> drawn;
    std::vector<std::uint8_t> kept;
    const int width = composites.width;
    Box before; // the box of the frame before
    std::vector<Argb> cleared;
    for (std::size_t k = 0; k < composites.frames.size() && bytes <= enough.load(); ++k) {
        const std::vector<Argb>& frame = composites.frames[k].pixels;
        const std::vector<Argb>* canvas = k == 0 ? nullptr : &composites.frames[k - 1].pixels;
        bool turnsTransparent = false;
        Box box = ChangedBox(canvas, frame, width, composites.height, turnsTransparent);
        if (turnsTransparent) { // the frame before clears its box, or failing that the frame is drawn whole
            cleared = Cleared(*canvas, width, before);
            canvas = &cleared;
            box = ChangedBox(canvas, frame, width, composites.height, turnsTransparent);
        }
        if (turnsTransparent) {
            canvas = nullptr;
            box = ChangedBox(nullptr, frame, width, composites.height, turnsTransparent);
        }
        before = box;
        // a pixel the canvas shows already may be drawn or left transparent, whichever codes
        // longer, the one or the other preferred where both do
        drawn.clear();
        kept.clear();
        Argb last = kTransparent;
        int index = transparent;
        for (int y = box.top; y < box.top + box.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            for (int x = box.left; x < box.left + box.width; ++x) {
                const Argb now = frame[row + x];
                if (now != last) {
                    last = now;
                    index = now == kTransparent ? transparent : IndexOf(table, now);
                }
                const bool shown = canvas != nullptr && (*canvas)[row + x] == now;
                drawn.push_back(static_cast<std::uint8_t>(index));
                kept.push_back(static_cast<std::uint8_t>(shown ? transparent : index));
            }
        }
        const std::size_t codes = std::min(lzw.bytes(kept, drawn), lzw.bytes(drawn, kept));
        bytes += kImageBytes + (animated ? kControlBytes : 0) + ownTableBytes + SubBlockedSize(codes);
    }
    return bytes;
}

} // namespace loopsmith
