// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: decoding any bytes as a BMP stays inside the buffer, and what comes out keeps
// the decoder's promises: a picture exactly when there is no fault, in one of its two formats.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "transfold/core/bmp_reader.h"

namespace {

std::int64_t Le(const std::uint8_t* data, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = value << 8 | data[at + static_cast<std::size_t>(k)];
    }
    return size == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
}

// True for a header whose picture the decoder would take but which is large: filling up to 512 MB
// for each such input costs about a second and leaves the fuzzer a few thousand inputs a minute.
// Pictures past the limit still go to the decoder (refused from the header), and the largest ones
// it takes are covered by the tests.
bool LargeButTaken(const std::uint8_t* data, std::size_t size)
{
    constexpr std::int64_t kLargestFuzzedBytes = 16 * 1048576;
    constexpr std::int64_t kLimitBytes =
        static_cast<std::int64_t>(transfold::kDecodedPictureLimitMb) * 1048576;
    if (size < 26) {
        return false;
    }
    const bool core = Le(data, 14, 4) == 12;
    const std::int64_t width = core ? Le(data, 18, 2) : Le(data, 18, 4);
    std::int64_t height = core ? Le(data, 20, 2) : Le(data, 22, 4);
    height = height < 0 ? -height : height;
    // each side below 2^31, so the product of both and 4 could pass 2^63: a side past what the
    // limit allows with the other side at 1 settles the answer before any multiplication
    if (width <= 0 || height <= 0 || width > kLimitBytes / 4 || height > kLimitBytes / 4) {
        return false;
    }
    const std::int64_t bytes = width * height * 4;
    return bytes > kLargestFuzzedBytes && bytes <= kLimitBytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (LargeButTaken(data, size)) {
        return -1; // not kept in the corpus
    }
    const std::vector<char> bytes(data, data + size); // exact size, so overreads are caught
    const transfold::Result<QImage> decoded =
        transfold::DecodeBmp(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoded.ok()) {
        const QImage::Format format = decoded.value().format();
        if (decoded.value().isNull() || !decoded.message().isEmpty() ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32)) {
            std::abort();
        }
    } else if (!decoded.value().isNull() || decoded.message().isEmpty()) {
        std::abort();
    }
    return 0;
}
