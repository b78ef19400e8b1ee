// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_parts.h"

#include "loopsmith/core/file_io.h"

namespace loopsmith {

Result<GifParts> ReadGifParts(std::span<const std::uint8_t> bytes)
{
    Result<GifLayout> found = ReadGifLayout(bytes);
    if (!found.ok()) {
        return FailureOf<GifParts>(std::move(found));
    }
    Result<GifParts> result;
    GifParts& parts = result.value;
    static_cast<GifLayout&>(parts) = std::move(found.value);
    // The head can end before the body begins: with the last control extension at 800 and the
    // separator at 808, bytes 800 to 807 go into neither, leaving only their transparent index and
    // flag in the layout.
    parts.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(parts.headEnd));
    const auto body = BodyOf(bytes, parts);
    parts.body.assign(body.begin(), body.end());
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
        // A read failure, returned above, already names the file, so only layout failures get the
        // path here.
        result.message = file.string() + ": " + result.message;
    }
    return result;
}

} // namespace loopsmith
