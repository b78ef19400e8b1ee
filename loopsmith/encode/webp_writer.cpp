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
    // every candidate measured at libwebp's usual lossless effort (method 4, quality 75); for
    // the smallest file the chosen frames are then encoded again at its slowest and strongest,
    // with every candidate on a chain that measured within a fifth of its frame of the smallest,
    // as the strongest effort does not always rank them as the usual one does
    WebPSearch search;
    if (effort == Effort::Smallest) {
        search.final = {6, 100};
        search.slack = 0.2;
    }
    return EncodeWebPSideBySide(composites, search);
}

} // namespace loopsmith
