// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_writer.h"

#include "loopsmith/encode/webp_frames.h"

namespace loopsmith {

Result<std::vector<std::uint8_t>> EncodeWebP(const Composites& composites, Effort effort)
{
    if (composites.width > kLongestWebPSide || composites.height > kLongestWebPSide) {
        return FailureOf<std::vector<std::uint8_t>>(Failure(
            ErrorCode::CannotWrite,
            "a WebP holds at most " + std::to_string(kLongestWebPSide) + " pixels a side; the animation is " +
                std::to_string(composites.width) + " x " + std::to_string(composites.height)));
    }
    // libwebp's usual lossless effort (method 4, quality 75), or its slowest and strongest
    return effort == Effort::Smallest ? EncodeWebPSideBySide(composites, 6, 100)
                                      : EncodeWebPSideBySide(composites, 4, 75);
}

} // namespace loopsmith
