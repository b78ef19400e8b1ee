// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/lzw_code_writer.h"

namespace loopsmith {

// Starts and ends the code stream, each clear putting the tracked width and table count back.
LzwCodeWriter::LzwCodeWriter(int codeSize, std::vector<std::uint8_t>& out)
    : m_clear(1 << codeSize),
      m_codeSize(codeSize),
      m_out(out)
{
    reset();
}

void LzwCodeWriter::clear()
{
    // Must precede reset(): the decoder still reads this code at the old width.
    put(m_clear);
    reset();
}

void LzwCodeWriter::end()
{
    put(m_clear + 1);
    if (m_bitCount > 0) {
        m_out.push_back(static_cast<std::uint8_t>(m_bits));
    }
}

void LzwCodeWriter::reset()
{
    m_width = m_codeSize + 1;
    // With codeSize 2, clear is 4 and end 5, so added codes start at 6.
    m_decoderNext = m_clear + 2;
    m_first = true;
}

} // namespace loopsmith
