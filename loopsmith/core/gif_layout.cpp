// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_layout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "loopsmith/core/cut_image.h"

namespace loopsmith {
namespace {

using Bytes = std::span<const std::uint8_t>;

// "0x65": a byte as two hexadecimal digits.
std::string HexByte(std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// A sub-block of the longest kind: its length byte, 255, and 255 bytes of data.
constexpr std::size_t kFullSubBlock = 256;

// Skips data sub-blocks from `pos`; the position after the zero-length terminator, or nothing
// when the file ends first.
std::optional<std::size_t> SkipSubBlocks(Bytes bytes, std::size_t pos)
{
    while (pos < bytes.size()) {
        // image data comes mostly in full sub-blocks: four of them are checked at once, their
        // length bytes read side by side rather than each only after the one before
        while (bytes.size() - pos > 4 * kFullSubBlock && bytes[pos] == 255 &&
               bytes[pos + kFullSubBlock] == 255 && bytes[pos + 2 * kFullSubBlock] == 255 &&
               bytes[pos + 3 * kFullSubBlock] == 255) {
            pos += 4 * kFullSubBlock;
        }
        const std::size_t length = bytes[pos];
        if (length == 0) {
            return pos + 1;
        }
        pos += length + 1;
    }
    return std::nullopt;
}

// An extension at `pos`: introducer, label, sub-blocks.
std::optional<std::size_t> SkipExtension(Bytes bytes, std::size_t pos)
{
    if (pos + 2 > bytes.size()) {
        return std::nullopt;
    }
    return SkipSubBlocks(bytes, pos + 2);
}

enum class ImageEnd {
    Whole,
    DescriptorCut,
    DataCut
};

struct ImageWalk {
    ImageEnd end = ImageEnd::Whole;
    std::size_t next = 0; // position after the image when whole
};

// An image at `pos`: descriptor, optional local table, LZW code size, sub-blocks.
ImageWalk WalkImage(Bytes bytes, std::size_t pos)
{
    if (bytes.size() - pos < kDescriptorSize) {
        return {ImageEnd::DescriptorCut};
    }
    const std::size_t table = pos + kDescriptorSize;
    const std::size_t codeSize = table + ColorTableBytes(bytes[pos + kDescriptorSize - 1]);
    if (codeSize > bytes.size()) {
        return {ImageEnd::DescriptorCut};
    }
    const auto next = SkipSubBlocks(bytes, codeSize + 1);
    if (!next) {
        return {ImageEnd::DataCut};
    }
    return {ImageEnd::Whole, *next};
}

// The transparent index is the 7th byte of the extension, inside its 4-byte first sub-block.
std::optional<std::uint8_t> IndexOfControlBlock(Bytes bytes, std::size_t gce)
{
    if (bytes[gce + 2] < 4) {
        return std::nullopt;
    }
    return bytes[gce + 6];
}

// Bit 0 of the packed byte, the extension's 4th byte, says the index is a transparent colour.
bool TransparencyFlagOf(Bytes bytes, std::size_t gce)
{
    return bytes[gce + 2] >= 4 && (bytes[gce + 3] & 0x01) != 0;
}

// An application extension at `pos` whose first sub-block, the 11-byte identifier and
// authentication code, names a loop count block; `bytes` holds the whole extension.
bool IsLoopingBlock(Bytes bytes, std::size_t pos)
{
    static constexpr std::string_view kNetscape = "NETSCAPE2.0";
    static constexpr std::string_view kAnimexts = "ANIMEXTS1.0";
    if (bytes[pos + 1] != kApplicationLabel || bytes[pos + 2] != kNetscape.size() ||
        bytes.size() - pos < 3 + kNetscape.size()) {
        return false;
    }
    const auto id = bytes.subspan(pos + 3, kNetscape.size());
    const auto equals = [&](std::string_view name) { return std::ranges::equal(id, name); };
    return equals(kNetscape) || equals(kAnimexts);
}

struct HeadWalk {
    ErrorCode error = ErrorCode::None;
    bool atEnd = false;  // the walk met the end of the bytes, which more bytes would move
    std::string message; // on failure, more than describe(error) says
    std::size_t separator = 0;
    std::optional<std::size_t> lastControl;
    std::vector<ByteRange> loopingBlocks;
};

// From the end of the global table to the first image separator, over extensions only.
HeadWalk WalkToFirstImage(Bytes bytes, std::size_t pos)
{
    HeadWalk walk;
    while (pos < bytes.size()) {
        const std::uint8_t block = bytes[pos];
        if (block == kImageSeparator) {
            walk.separator = pos;
            return walk;
        }
        if (block != kExtensionIntroducer) {
            walk.error = ErrorCode::NoImage;
            if (block != kTrailer) {
                walk.message = describe(ErrorCode::NoImage) + ": byte " + HexByte(block) + " at offset " +
                               std::to_string(pos) + " starts no block";
            }
            return walk;
        }
        const auto next = SkipExtension(bytes, pos);
        if (!next) {
            walk.error = ErrorCode::Truncated;
            walk.atEnd = true;
            return walk;
        }
        if (bytes[pos + 1] == kGraphicControlLabel) {
            walk.lastControl = pos;
        } else if (IsLoopingBlock(bytes.first(*next), pos)) {
            walk.loopingBlocks.push_back({pos, *next});
        }
        pos = *next;
    }
    walk.error = ErrorCode::NoImage;
    walk.atEnd = true;
    return walk;
}

// The image at `pos`, whose data the end of `bytes` cuts off, ends the body: completed so that
// decoders read it whole, see CompleteCutImage.
void CompleteInto(Bytes bytes, std::size_t pos, GifLayout& layout)
{
    ImageCompletion completion = CompleteCutImage(bytes, pos);
    layout.bodyEnd = completion.keptEnd;
    layout.closing = std::move(completion.closing);
    layout.endsEarly = true;
}

// From the end of the first image over every later block up to the trailer. An image whose
// data the file cuts off is closed, so that the blocks after it in an animation are still read
// as blocks; a cut descriptor or extension carries nothing that can be shown and is left out.
void WalkRestOfBody(Bytes bytes, std::size_t pos, GifLayout& layout)
{
    while (pos < bytes.size()) {
        const std::uint8_t block = bytes[pos];
        std::optional<std::size_t> next;
        if (block == kImageSeparator) {
            const ImageWalk image = WalkImage(bytes, pos);
            if (image.end != ImageEnd::DescriptorCut) {
                layout.images.push_back(pos - layout.bodyBegin);
            }
            if (image.end == ImageEnd::Whole) {
                next = image.next;
            } else if (image.end == ImageEnd::DataCut) {
                CompleteInto(bytes, pos, layout);
                return;
            }
        } else if (block == kExtensionIntroducer) {
            next = SkipExtension(bytes, pos);
            if (next && bytes[pos + 1] == kGraphicControlLabel && bytes[pos + 2] >= 4) {
                layout.bodyControls.push_back(pos - layout.bodyBegin);
            } else if (next && IsLoopingBlock(bytes.first(*next), pos)) {
                layout.bodyLoopingBlocks.push_back({pos - layout.bodyBegin, *next - layout.bodyBegin});
            }
        } else {
            layout.bodyEnd = pos; // the trailer, or a stray byte where a block should start
            return;
        }
        if (!next) {
            layout.bodyEnd = pos;
            layout.endsEarly = true;
            return;
        }
        pos = *next;
    }
    layout.bodyEnd = bytes.size();
}

Result<GifLayout> LayoutFailure(ErrorCode error, std::string message = {})
{
    return FailureOf<GifLayout>(Failure(error, message.empty() ? describe(error) : std::move(message)));
}

} // namespace

Bytes BodyOf(Bytes file, const GifLayout& layout)
{
    return file.subspan(layout.bodyBegin, layout.bodyEnd - layout.bodyBegin);
}

Bytes GlobalTableOf(Bytes file, const GifLayout& layout)
{
    return file.subspan(kHeaderSize, layout.globalTableBytes);
}

std::size_t ColorTableBytes(std::uint8_t flags)
{
    if ((flags & kColorTableFlag) == 0) {
        return 0;
    }
    return std::size_t{3} << ((flags & kColorTableSizeBits) + 1);
}

namespace {

// ReadGifLayout, and in `needsMore` whether bytes after `bytes` could change what it gives: the
// walk ended inside the header, the global table, a block or at the very end, not at the trailer
// or a byte that ends the walk.
Result<GifLayout> WalkLayout(Bytes bytes, bool& needsMore)
{
    needsMore = false;
    static constexpr std::string_view kSignature = "GIF";
    for (std::size_t i = 0; i < std::min(bytes.size(), kSignature.size()); ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(kSignature[i])) {
            return LayoutFailure(ErrorCode::NotGif);
        }
    }
    needsMore = true;
    if (bytes.size() < kSignature.size()) {
        return LayoutFailure(ErrorCode::NotGif);
    }
    if (bytes.size() < kHeaderSize) {
        return LayoutFailure(ErrorCode::Truncated);
    }
    GifLayout layout;
    layout.screenFlags = bytes[10];
    layout.globalTableBytes = ColorTableBytes(layout.screenFlags);
    if (bytes.size() - kHeaderSize < layout.globalTableBytes) {
        return LayoutFailure(ErrorCode::Truncated);
    }
    const HeadWalk head = WalkToFirstImage(bytes, kHeaderSize + layout.globalTableBytes);
    if (head.error != ErrorCode::None) {
        needsMore = head.atEnd;
        return LayoutFailure(head.error, head.message);
    }
    const ImageWalk first = WalkImage(bytes, head.separator);
    if (first.end == ImageEnd::DescriptorCut) {
        return LayoutFailure(ErrorCode::Truncated);
    }
    layout.bodyBegin = head.separator;
    layout.headEnd = head.lastControl.value_or(head.separator);
    for (const ByteRange& block : head.loopingBlocks) {
        if (block.end <= layout.headEnd) {
            layout.headLoopingBlocks.push_back(block); // blocks after the head's end are not in it
        }
    }
    if (head.lastControl) {
        layout.transparentIndex = IndexOfControlBlock(bytes, *head.lastControl);
        layout.transparentFlag = TransparencyFlagOf(bytes, *head.lastControl);
    }
    layout.images.push_back(0); // the first image starts the body
    if (first.end == ImageEnd::DataCut) {
        CompleteInto(bytes, head.separator, layout);
    } else {
        WalkRestOfBody(bytes, first.next, layout);
    }
    needsMore = layout.endsEarly || layout.bodyEnd == bytes.size();
    Result<GifLayout> result;
    result.value = std::move(layout);
    return result;
}

} // namespace

Result<GifLayout> ReadGifLayout(Bytes bytes)
{
    bool needsMore = false;
    return WalkLayout(bytes, needsMore);
}

bool GifLayoutNeedsMore(Bytes bytes)
{
    bool needsMore = false;
    WalkLayout(bytes, needsMore);
    return needsMore;
}

} // namespace loopsmith
