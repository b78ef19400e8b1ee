// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours one GIF colour table holds, and the index of each.
#include <cstdint>
#include <vector>

#include "loopsmith/encode/composites.h"

namespace loopsmith {

// At most 256 opaque colours, each with its index in the table, and at most one index kept for
// transparency. Looking a colour up takes a few probes of a small open table.
class ColorTable {
public:
    static constexpr int kMostEntries = 256;

    // The index of `color`, or -1 when the table does not hold it.
    int indexOf(Argb color) const;
    // Adds `color` (opaque) at the next index; false when the table is full. A colour it holds
    // already keeps its index.
    bool add(Argb color);
    // Keeps the next index for transparency; false when the table is full.
    bool addTransparent();

    int transparentIndex() const { return m_transparent; }
    Argb colorAt(int index) const { return m_colors[static_cast<std::size_t>(index)]; }
    int size() const { return static_cast<int>(m_colors.size()); }
    // The table as a GIF stores it: red, green, blue per entry, padded with black to 2^bits entries.
    std::vector<std::uint8_t> bytes() const;
    // The size bits of a table this large: 2^(bits + 1) entries hold it.
    int sizeBits() const;

private:
    static constexpr std::size_t kSlots = 1024;
    std::vector<Argb> m_colors;                              // by index; the transparent one is 0
    std::vector<Argb> m_keys = std::vector<Argb>(kSlots, 0); // 0: an empty slot
    std::vector<std::int16_t> m_values = std::vector<std::int16_t>(kSlots, -1);
    int m_transparent = -1;
};

// The smallest LZW code size (2 ... 8) that holds every index below `count`.
int CodeSizeFor(int count);

} // namespace loopsmith
