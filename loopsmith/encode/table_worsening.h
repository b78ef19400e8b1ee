// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a full LZW table kept as it is has grown worse than while it filled.
#include <cstddef>

#include "loopsmith/encode/lzw_encoder.h"

namespace loopsmith {

// Watches the bits per pixel of a full table kept as it is, for a policy that clears it once
// they grow worse than while the table filled. The policy is the caller's and outlives the watch.
class TableWorsening {
public:
    explicit TableWorsening(const ResetPolicy& policy) : m_policy(policy) {}

    // The table was cleared at `pixel`, `bits` written so far.
    void cleared(std::size_t pixel, std::size_t bits);
    // The table became full at `pixel`.
    void filled(std::size_t pixel, std::size_t bits);
    // True when the last window of pixels did worse than the policy allows.
    bool worse(std::size_t pixel, std::size_t bits);

private:
    const ResetPolicy& m_policy;
    bool m_filling = true;
    std::size_t m_startPixel = 0, m_startBits = 0;
    std::size_t m_windowPixel = 0, m_windowBits = 0;
    double m_fillRate = 0;
};

} // namespace loopsmith
