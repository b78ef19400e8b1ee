// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/palette_mend.h"

#include "loopsmith/core/gif_layout.h"

#include <algorithm>

namespace loopsmith {
namespace {

constexpr std::uint8_t kScreenSortFlag = 0x08;
constexpr std::uint8_t kImageSortFlag = 0x20;
constexpr std::uint8_t kInterlaceAndReserved = 0x40 | 0x18;

} // namespace

bool SameGlobalTable(const GlobalTable& a, const GlobalTable& b)
{
    const bool aHas = (a.screenFlags & kColourTableFlag) != 0;
    const bool bHas = (b.screenFlags & kColourTableFlag) != 0;
    if (aHas != bHas) {
        return false;
    }
    return !aHas || std::ranges::equal(a.table, b.table);
}

std::uint8_t LocalTableFlags(std::uint8_t imageFlags, std::uint8_t screenFlags)
{
    std::uint8_t flags =
        kColourTableFlag | (imageFlags & kInterlaceAndReserved) | (screenFlags & kColourTableSizeBits);
    if ((screenFlags & kScreenSortFlag) != 0) {
        flags |= kImageSortFlag;
    }
    return flags;
}

bool WriteBodyWithOwnTable(std::span<const std::uint8_t> body, std::span<const std::size_t> imageOffsets,
                           const GlobalTable& global, ByteSink& sink)
{
    if ((global.screenFlags & kColourTableFlag) == 0 || global.table.empty()) {
        return sink.write(body);
    }
    std::size_t written = 0;
    for (const std::size_t image : imageOffsets) {
        const std::size_t flagsAt = image + kDescriptorSize - 1;
        if (flagsAt >= body.size() || (body[flagsAt] & kColourTableFlag) != 0) {
            continue;
        }
        const std::uint8_t flags[] = {LocalTableFlags(body[flagsAt], global.screenFlags)};
        if (!sink.write(body.subspan(written, flagsAt - written)) || !sink.write(flags) ||
            !sink.write(global.table)) {
            return false;
        }
        written = flagsAt + 1;
    }
    return sink.write(body.subspan(written));
}

std::vector<std::uint8_t> BodyWithOwnTable(const GifParts& parts)
{
    std::vector<std::uint8_t> out;
    VectorSink sink(out);
    WriteBodyWithOwnTable(parts.body, parts.imageOffsets, {parts.screenFlags, parts.globalTable}, sink);
    return out;
}

} // namespace loopsmith
