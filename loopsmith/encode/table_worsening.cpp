// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/table_worsening.h"

#include <algorithm>

namespace loopsmith {

// Sets the bits per pixel spent while a table fills against the rate of each later window. A clear
// starts the measuring, the first fill after it fixes the rate, and until then no window counts as
// worse.
void TableWorsening::cleared(std::size_t pixel, std::size_t bits)
{
    m_startPixel = pixel;
    m_startBits = bits;
    m_filling = true;
}

void TableWorsening::filled(std::size_t pixel, std::size_t bits)
{
    if (m_filling) {
        m_filling = false;
        m_fillRate = static_cast<double>(bits - m_startBits) /
                     static_cast<double>(std::max<std::size_t>(1, pixel - m_startPixel));
        m_windowPixel = pixel;
        m_windowBits = bits;
    }
}

bool TableWorsening::worse(std::size_t pixel, std::size_t bits)
{
    if (m_policy.worsen <= 0 || m_filling ||
        pixel - m_windowPixel < static_cast<std::size_t>(m_policy.window)) {
        return false;
    }
    const double rate = static_cast<double>(bits - m_windowBits) / static_cast<double>(pixel - m_windowPixel);
    m_windowPixel = pixel;
    m_windowBits = bits;
    // At worsen 1.5 and 2 bits a pixel while filling, a window at 3.1 is worse, one at 3 is not.
    return rate > m_policy.worsen * m_fillRate;
}

} // namespace loopsmith
