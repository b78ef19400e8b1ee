// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/lzw_encoder.h"

#include <algorithm>

namespace loopsmith {
namespace {

constexpr int kMostCodes = 4096;
constexpr int kLongestCode = 12;

// Codes packed from the lowest bit, with the decoder's view of the table alongside: it adds a
// code one step after the encoder, for each code it reads after the first since a clear, and
// widens its codes when the next one it would add needs another bit.
class CodeWriter {
public:
    CodeWriter(int codeSize, std::vector<std::uint8_t>& out)
        : m_clear(1 << codeSize),
          m_codeSize(codeSize),
          m_out(out)
    {
        reset();
    }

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

    void clear()
    {
        put(m_clear);
        reset();
    }

    void end()
    {
        put(m_clear + 1);
        if (m_bitCount > 0) {
            m_out.push_back(static_cast<std::uint8_t>(m_bits));
        }
    }

    std::size_t bits() const { return m_out.size() * 8 + static_cast<std::size_t>(m_bitCount); }

private:
    void reset()
    {
        m_width = m_codeSize + 1;
        m_decoderNext = m_clear + 2;
        m_first = true;
    }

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

// Watches the bits per pixel of a full table kept as it is, for a policy that clears it once
// they grow worse than while the table filled.
class Worsening {
public:
    explicit Worsening(const ResetPolicy& policy) : m_policy(policy) {}

    void cleared(std::size_t pixel, std::size_t bits)
    {
        m_startPixel = pixel;
        m_startBits = bits;
        m_filling = true;
    }

    void filled(std::size_t pixel, std::size_t bits)
    {
        if (m_filling) {
            m_filling = false;
            m_fillRate = static_cast<double>(bits - m_startBits) /
                         static_cast<double>(std::max<std::size_t>(1, pixel - m_startPixel));
            m_windowPixel = pixel;
            m_windowBits = bits;
        }
    }

    // True when the last window of pixels did worse than the policy allows.
    bool worse(std::size_t pixel, std::size_t bits)
    {
        if (m_policy.worsen <= 0 || m_filling ||
            pixel - m_windowPixel < static_cast<std::size_t>(m_policy.window)) {
            return false;
        }
        const double rate =
            static_cast<double>(bits - m_windowBits) / static_cast<double>(pixel - m_windowPixel);
        m_windowPixel = pixel;
        m_windowBits = bits;
        return rate > m_policy.worsen * m_fillRate;
    }

private:
    const ResetPolicy& m_policy;
    bool m_filling = true;
    std::size_t m_startPixel = 0, m_startBits = 0;
    std::size_t m_windowPixel = 0, m_windowBits = 0;
    double m_fillRate = 0;
};

} // namespace

LzwEncoder::LzwEncoder() : m_next(static_cast<std::size_t>(kMostCodes) * 256, 0) {}

std::uint16_t LzwEncoder::child(std::uint16_t code, std::uint8_t value) const
{
    return m_next[static_cast<std::size_t>(code) * m_stride + value];
}

void LzwEncoder::addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next)
{
    const auto at = static_cast<std::uint32_t>(code * m_stride + value);
    m_next[at] = next;
    m_used.push_back(at);
}

void LzwEncoder::clearTable()
{
    for (const std::uint32_t at : m_used) {
        m_next[at] = 0;
    }
    m_used.clear();
}

std::vector<std::uint8_t> LzwEncoder::encode(const LzwPixels& pixels, int codeSize, const ResetPolicy& policy,
                                             std::vector<std::uint8_t>* chosen)
{
    std::vector<std::uint8_t> out;
    m_stride = 1 << codeSize;
    clearTable();
    const int firstCode = m_stride + 2;
    const int limit = policy.clearAt > 0 ? std::min(policy.clearAt, kMostCodes) : kMostCodes;
    const std::size_t count = pixels.first.size();
    if (chosen != nullptr) {
        chosen->assign(count, 0);
    }
    CodeWriter writer(codeSize, out);
    Worsening worsening(policy);
    writer.clear();
    if (count == 0) {
        writer.end();
        return out;
    }
    // how many further pixels, from pixel j on, a code at `node` could take, trying the values
    // in order and looking no further than kLookahead
    constexpr std::size_t kLookahead = 64;
    const auto reach = [&](std::uint16_t node, std::size_t j) {
        const std::size_t end = std::min(count, j + kLookahead);
        std::size_t length = 0;
        for (; j < end; ++j, ++length) {
            std::uint16_t longer = child(node, pixels.first[j]);
            if (longer == 0 && pixels.second[j] != pixels.first[j]) {
                longer = child(node, pixels.second[j]);
            }
            if (longer == 0) {
                break;
            }
            node = longer;
        }
        return length;
    };
    // of the two values of pixel i, which goes on longest from `node` (a code) or from the start
    // of a new code (nothing)
    const auto better = [&](std::size_t i, std::uint16_t a, std::uint16_t b, std::uint8_t first,
                            std::uint8_t second) {
        return reach(b, i + 1) > reach(a, i + 1) ? second : first;
    };
    const auto startOf = [&](std::size_t i) {
        const std::uint8_t a = pixels.first[i];
        const std::uint8_t b = pixels.second[i];
        return a == b ? a : better(i, a, b, a, b);
    };
    int next = firstCode;
    std::uint16_t node = startOf(0);
    if (chosen != nullptr) {
        (*chosen)[0] = static_cast<std::uint8_t>(node);
    }
    for (std::size_t i = 1; i < count; ++i) {
        std::uint8_t value = pixels.first[i];
        std::uint16_t longer = child(node, value);
        if (pixels.second[i] != value) {
            const std::uint16_t other = child(node, pixels.second[i]);
            if (longer == 0 || (other != 0 && better(i, longer, other, 0, 1) == 1)) {
                value = pixels.second[i];
                longer = other;
            }
        }
        if (longer != 0) {
            node = longer;
            if (chosen != nullptr) {
                (*chosen)[i] = value;
            }
            continue;
        }
        writer.code(node);
        value = startOf(i);
        if (next < limit) {
            addChild(node, value, static_cast<std::uint16_t>(next++));
            if (next == kMostCodes) {
                worsening.filled(i, writer.bits());
            }
        } else if (policy.clearAt > 0 || worsening.worse(i, writer.bits())) {
            writer.clear();
            clearTable();
            next = firstCode;
            worsening.cleared(i, writer.bits());
        }
        node = value;
        if (chosen != nullptr) {
            (*chosen)[i] = value;
        }
    }
    writer.code(node);
    writer.end();
    return out;
}

std::vector<std::uint8_t> SubBlocks(std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out;
    out.reserve(SubBlockedSize(data.size()));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0); // a sub-block of length 0 ends the image data
    return out;
}

std::size_t SubBlockedSize(std::size_t size)
{
    return size + (size + 254) / 255 + 1;
}

} // namespace loopsmith
