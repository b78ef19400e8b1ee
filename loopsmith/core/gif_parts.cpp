#include "gif_parts.h"

#include "file_io.h"
#include "gif_layout.h"

namespace loopsmith {

std::string describe(GifPartsError error)
{
    switch (error) {
    case GifPartsError::None: return "no error";
    case GifPartsError::CannotRead: return "cannot read the file";
    case GifPartsError::NotGif: return "not a GIF file";
    case GifPartsError::Truncated: return "truncated";
    case GifPartsError::NoImage: return "no image in the file";
    }
    return "unknown error";
}

GifPartsResult ReadGifParts(std::span<const std::uint8_t> bytes)
{
    GifLayoutResult found = ReadGifLayout(bytes);
    GifPartsResult result;
    result.error = found.error;
    if (found.error != GifPartsError::None) {
        return result;
    }
    const GifLayout& layout = found.layout;
    GifParts& parts = result.parts;
    parts.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(layout.headEnd));
    const auto body = bytes.subspan(layout.bodyBegin, layout.bodyEnd - layout.bodyBegin);
    parts.body.assign(body.begin(), body.end());
    parts.transparentIndex = layout.transparentIndex;
    parts.screenFlags = layout.screenFlags;
    const auto table = bytes.subspan(kHeaderSize, layout.globalTableBytes);
    parts.globalTable.assign(table.begin(), table.end());
    for (const std::size_t image : layout.images) {
        parts.imageOffsets.push_back(image - layout.bodyBegin);
    }
    parts.endsEarly = layout.endsEarly;
    return result;
}

GifPartsResult ReadGifParts(const std::filesystem::path& file, std::string& readError)
{
    const auto bytes = ReadWholeFile(file, readError);
    if (!bytes) {
        return {GifPartsError::CannotRead, {}};
    }
    return ReadGifParts(std::span<const std::uint8_t>(*bytes));
}

GifPartsResult ReadGifParts(const std::filesystem::path& file)
{
    std::string ignored;
    return ReadGifParts(file, ignored);
}

} // namespace loopsmith
