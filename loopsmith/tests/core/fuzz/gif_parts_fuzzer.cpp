// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: splitting any bytes, and the palette mend of what comes out, stays inside
// the buffer and keeps its promises about the pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/palette_mend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size); // exact size, so overreads are caught
    const loopsmith::Result<loopsmith::GifParts> result =
        loopsmith::ReadGifParts(std::span<const std::uint8_t>(bytes));
    if (!result.ok()) {
        return 0;
    }
    const loopsmith::GifParts& parts = result.value;
    if (parts.body.empty() || parts.body.front() != 0x2C || parts.head.size() + parts.body.size() > size ||
        parts.images.empty() || parts.images.front() != 0) {
        std::abort();
    }
    std::vector<std::uint8_t> mended;
    loopsmith::VectorSink sink(mended);
    const auto table =
        std::span<const std::uint8_t>(parts.head).subspan(loopsmith::kHeaderSize, parts.globalTableBytes);
    loopsmith::WriteBodyWithOwnTable(parts.body, parts.images, {parts.screenFlags, table}, std::nullopt,
                                     sink);
    if (mended.size() < parts.body.size()) {
        std::abort();
    }
    return 0;
}
