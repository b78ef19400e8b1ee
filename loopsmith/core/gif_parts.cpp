// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_parts.h"

#include "loopsmith/core/file_io.h"
#include "loopsmith/core/gif_layout.h"

namespace loopsmith {

Result<GifParts> ReadGifParts(std::span<const std::uint8_t> bytes)
{
    Result<GifLayout> found = ReadGifLayout(bytes);
    if (!found.ok()) {
        return FailureOf<GifParts>(std::move(found));
    }
    const GifLayout& layout = found.value;
    Result<GifParts> result;
    GifParts& parts = result.value;
    parts.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(layout.headEnd));
    const auto body = BodyOf(bytes, layout);
    parts.body.assign(body.begin(), body.end());
    parts.transparentIndex = layout.transparentIndex;
    parts.transparentFlag = layout.transparentFlag;
    parts.screenFlags = layout.screenFlags;
    const auto table = GlobalTableOf(bytes, layout);
    parts.globalTable.assign(table.begin(), table.end());
    parts.imageOffsets = layout.images;
    parts.endsEarly = layout.endsEarly;
    return result;
}

Result<GifParts> ReadGifParts(const std::filesystem::path& file)
{
    const auto read = ReadWholeFile(file);
    if (!read.ok()) {
        return FailureOf<GifParts>(read);
    }
    Result<GifParts> result = ReadGifParts(std::span<const std::uint8_t>(read.value));
    if (!result.ok()) {
        result.message = file.string() + ": " + result.message;
    }
    return result;
}

} // namespace loopsmith
