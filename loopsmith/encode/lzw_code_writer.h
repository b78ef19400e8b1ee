// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIF's LZW codes packed into bytes, keeping the decoder's view of the table and code width.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopsmith {

// Codes packed from the lowest bit, with the decoder's view of the table alongside: it adds a
// code one step after the encoder, for each code it reads after the first since a clear, and
// widens its codes when the next one it would add needs another bit. The bytes go to the end of
// `out`, which the caller owns and keeps alive while the writer is used.
class LzwCodeWriter {
public:
    LzwCodeWriter(int codeSize, std::vector<std::uint8_t>& out);

    // A code of the table, at the width the decoder reads it.
    void code(int value)
    {
        put(value);
        if (!m_first && m_decoderNext < kMostCodes) {
            ++m_decoderNext;
            if (m_decoderNext == (1 << m_width) && m_width < kLongestCode) {
                ++m_width;
            }
        }
        m_first = false;
    }

    // The clear code; the decoder's table starts afresh.
    void clear();
    // The end code, and the last bits in a byte of their own.
    void end();

    // The bits written so far.
    std::size_t bits() const { return m_out.size() * 8 + static_cast<std::size_t>(m_bitCount); }

private:
    static constexpr int kMostCodes = 4096;
    static constexpr int kLongestCode = 12;

    void reset();

    void put(int value)
    {
        m_bits |= static_cast<std::uint64_t>(value) << m_bitCount;
        m_bitCount += m_width;
        while (m_bitCount >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    int m_clear;
    int m_codeSize;
    int m_width = 0;
    int m_decoderNext = 0;
    bool m_first = true;
    std::uint64_t m_bits = 0;
    int m_bitCount = 0;
    std::vector<std::uint8_t>& m_out;
};

} // namespace loopsmith
