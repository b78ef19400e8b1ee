// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/color_table.h"

namespace loopsmith {
namespace {

// Holds a GIF colour table as a list in index order, with a hash table beside it that leads from a
// colour to its index. Lookup and insertion start at the same slot and step forward, wrapping at
// the end, until they meet the colour or an empty slot. The slot count must be a power of two for
// the masks to work.
std::size_t SlotOf(Argb color, std::size_t slots)
{
    return (color * 2654435761u) >> 8 & (slots - 1);
}

} // namespace

int ColorTable::indexOf(Argb color) const
{
    // Ends because add fills at most 256 of the 1024 slots, so an empty one is always met.
    for (std::size_t slot = SlotOf(color, kSlots);; slot = (slot + 1) & (kSlots - 1)) {
        if (m_keys[slot] == color) {
            return m_values[slot];
        }
        if (m_keys[slot] == 0) {
            return -1;
        }
    }
}

bool ColorTable::add(Argb color)
{
    std::size_t slot = SlotOf(color, kSlots);
    for (; m_keys[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
        if (m_keys[slot] == color) {
            return true;
        }
    }
    // Checked after the search, so a colour already held still succeeds in a full table.
    if (size() >= kMostEntries) {
        return false;
    }
    m_keys[slot] = color;
    m_values[slot] = static_cast<std::int16_t>(size());
    m_colors.push_back(color);
    return true;
}

bool ColorTable::addTransparent()
{
    if (m_transparent >= 0) {
        return true;
    }
    if (size() >= kMostEntries) {
        return false;
    }
    m_transparent = size();
    m_colors.push_back(kTransparent);
    return true;
}

int ColorTable::sizeBits() const
{
    int bits = 0;
    // Five entries give 2, since 2 and 4 are too few and 8 holds them.
    while ((2 << bits) < size()) {
        ++bits;
    }
    return bits;
}

std::vector<std::uint8_t> ColorTable::bytes() const
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(3) << (sizeBits() + 1), 0);
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        out[3 * i] = static_cast<std::uint8_t>(m_colors[i] >> 16);
        out[3 * i + 1] = static_cast<std::uint8_t>(m_colors[i] >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(m_colors[i]);
    }
    return out;
}

int CodeSizeFor(int count)
{
    // Starts at 2, the smallest code size GIF allows, even for one or two colours.
    int bits = 2;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

} // namespace loopsmith
