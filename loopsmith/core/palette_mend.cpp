// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/palette_mend.h"

#include <algorithm>

#include "loopsmith/core/gif_layout.h"

namespace loopsmith {
namespace {

// The sort flag sits at bit 3 of the screen's packed byte but at bit 5 of an image's, so it has to
// be moved, not copied.
constexpr std::uint8_t kScreenSortFlag = 0x08;
constexpr std::uint8_t kImageSortFlag = 0x20;
constexpr std::uint8_t kInterlaceAndReserved = 0x40 | 0x18;

} // namespace

bool SameGlobalTable(const GlobalTable& a, const GlobalTable& b)
{
    const bool aHas = (a.screenFlags & kColorTableFlag) != 0;
    const bool bHas = (b.screenFlags & kColorTableFlag) != 0;
    if (aHas != bHas) {
        return false;
    }
    // Tables of different length compare unequal here, so the size bits need no check of their
    // own.
    return !aHas || std::ranges::equal(a.table, b.table);
}

std::uint8_t LocalTableFlags(std::uint8_t imageFlags, std::uint8_t screenFlags)
{
    // Image flags 0x40 with screen flags 0xFF give 0x80 | 0x40 | 0x07 = 0xC7, and the sort flag
    // makes it 0xE7; the screen's colour resolution bits are dropped.
    std::uint8_t flags =
        kColorTableFlag | (imageFlags & kInterlaceAndReserved) | (screenFlags & kColorTableSizeBits);
    if ((screenFlags & kScreenSortFlag) != 0) {
        flags |= kImageSortFlag;
    }
    return flags;
}

std::uint8_t SizeBitsHolding(std::uint8_t flags, std::uint8_t background)
{
    std::uint8_t bits = flags & kColorTableSizeBits;
    // A table of n entries ends at index n - 1, hence <=: background 16 with bits 3 (16 entries)
    // goes up to bits 4 (32 entries).
    while ((std::size_t{2} << bits) <= background) {
        ++bits; // 2 << 7 = 256 entries hold every index
    }
    return bits;
}

bool WriteBodyWithOwnTable(std::span<const std::uint8_t> body, std::span<const std::size_t> imageOffsets,
                           const GlobalTable& global, std::optional<std::uint8_t> background, ByteSink& sink)
{
    const bool insert = (global.screenFlags & kColorTableFlag) != 0 && !global.table.empty();
    std::size_t written = 0;
    for (const std::size_t image : imageOffsets) {
        // The packed byte is the last of the descriptor, so a local table starts right after it.
        const std::size_t flagsAt = image + kDescriptorSize - 1;
        if (flagsAt >= body.size()) {
            continue;
        }
        const std::uint8_t own = body[flagsAt];
        const bool hasTable = (own & kColorTableFlag) != 0;
        if (!hasTable && !insert) {
            continue;
        }
        std::uint8_t flags = hasTable ? own : LocalTableFlags(own, global.screenFlags);
        // Taken before the size bits are raised: 4 entries are 12 bytes, and background 5 raises
        // them to 8 entries, 24 bytes, so 12 bytes of padding. An inserted global.table must be
        // exactly as long as its flags announce, or the padding would not fill the table.
        const std::size_t tableBytes = ColorTableBytes(flags);
        if (background) {
            flags = static_cast<std::uint8_t>((flags & ~kColorTableSizeBits) |
                                              SizeBitsHolding(flags, *background));
        }
        const std::size_t padding = ColorTableBytes(flags) - tableBytes;
        // An inserted table goes on even with no padding, since it still has to be written.
        if (hasTable && (padding == 0 || body.size() - flagsAt - 1 < tableBytes)) {
            continue; // its own table holds the index already (or is not whole)
        }
        const std::size_t tableEnd = hasTable ? flagsAt + 1 + tableBytes : flagsAt + 1;
        const std::span<const std::uint8_t> table =
            hasTable ? body.subspan(flagsAt + 1, tableBytes) : global.table;
        const std::vector<std::uint8_t> black(padding, 0x00);
        const std::uint8_t packed[] = {flags};
        // Writes the untouched bytes up to the packed byte, then the new packed byte, the table
        // and its padding. The offsets must ascend, as flagsAt - written would wrap round
        // otherwise.
        if (!sink.write(body.subspan(written, flagsAt - written)) || !sink.write(packed) ||
            !sink.write(table) || !sink.write(black)) {
            return false;
        }
        written = tableEnd;
    }
    // Copies what follows the last changed table, or the whole body when no image needed a change.
    return sink.write(body.subspan(written));
}

} // namespace loopsmith
