// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/frame_sink.h"

#include <utility>

namespace loopsmith {

// Either stores each composited frame or checks it against the expected frame at the same
// position, depending on which constructor set its pointer.
Status FrameSink::take(Composite frame)
{
    if (m_store != nullptr) {
        if ((m_store->frames.size() + 1) * frame.pixels.size() > kMostCompositePixels) {
            return Failure(ErrorCode::CannotRead,
                           "the animation's frames are too large to composite in memory");
        }
        m_store->frames.push_back(std::move(frame));
        return {};
    }
    const std::vector<Composite>& frames = m_expected->frames;
    // The count is tested before indexing, so a surplus frame reads nothing out of range; one
    // mismatch keeps the result false.
    m_same = m_same && m_count < frames.size() && frames[m_count].pixels == frame.pixels &&
             frames[m_count].delay == frame.delay;
    ++m_count;
    return {};
}

} // namespace loopsmith
