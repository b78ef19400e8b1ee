// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Completing an image whose data the end of a file cuts off, so that decoders read it whole and
// every block after it in an animation.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace loopsmith {

// How an image cut off by the end of its file is completed: its bytes from the image separator
// up to `keptEnd` stay as the file has them, and `closing` follows them.
struct ImageCompletion {
    std::size_t keptEnd = 0;
    std::vector<std::uint8_t> closing;
};

// Completes the image whose descriptor starts at `pos` of `bytes` (its descriptor and local table
// whole, its data cut off by the end of `bytes`). Its LZW codes are kept up to the last whole one
// that a decoder takes (an end-of-information code, or a code no decoder can take, ends them
// sooner); then come a clear code, codes for every pixel the image still lacks (index 0, as
// runs of growing length), an end-of-information code and the terminator, all in sub-blocks, the
// cut sub-block written again with its true length. A missing LZW code size byte becomes 8, which
// every colour table allows. A code size outside 2 ... 8, which no decoder takes, gets the old
// mending: zeros for the rest of the cut sub-block and a terminator. Never reads outside `bytes`.
ImageCompletion CompleteCutImage(std::span<const std::uint8_t> bytes, std::size_t pos);

} // namespace loopsmith
