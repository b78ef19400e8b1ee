// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/tests/encode/lzw_reference.h"

#include <algorithm>

namespace loopsmith::test {
namespace {

constexpr int kMostCodes = 4096;
constexpr int kLongestCode = 12;
constexpr std::size_t kDeepWindow = 24;
// How far reach() looks to choose between a pixel's two values, and to measure a code that follows.
constexpr std::size_t kChoiceLookahead = 16;
constexpr std::size_t kCodeLookahead = 64;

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

std::uint16_t ReferenceLzw::child(std::uint16_t code, std::uint8_t value) const
{
    return m_next[static_cast<std::size_t>(code) * m_stride + value];
}

void ReferenceLzw::addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next)
{
    const auto at = static_cast<std::uint32_t>(code * m_stride + value);
    m_next[at] = next;
    m_used.push_back(at);
}

void ReferenceLzw::clearTable()
{
    for (const std::uint32_t at : m_used) {
        m_next[at] = 0;
    }
    m_used.clear();
}

std::uint16_t ReferenceLzw::step(const LzwPixels& pixels, std::uint16_t node, std::size_t i) const
{
    const std::uint8_t a = pixels.first[i];
    const std::uint8_t b = pixels.second[i];
    const std::uint16_t viaA = child(node, a);
    if (a == b) {
        return viaA;
    }
    const std::uint16_t viaB = child(node, b);
    if (viaA == 0 || viaB == 0) {
        return viaA != 0 ? viaA : viaB;
    }
    return reach(pixels, viaB, i + 1, kChoiceLookahead) > reach(pixels, viaA, i + 1, kChoiceLookahead) ? viaB
                                                                                                       : viaA;
}

std::size_t ReferenceLzw::reach(const LzwPixels& pixels, std::uint16_t node, std::size_t j,
                                std::size_t lookahead) const
{
    // taking the first value that goes on
    const std::size_t end = std::min(pixels.first.size(), j + lookahead);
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
}

std::uint8_t ReferenceLzw::startOf(const LzwPixels& pixels, std::size_t i) const
{
    const std::uint8_t a = pixels.first[i];
    const std::uint8_t b = pixels.second[i];
    // a single value is its own code
    return a == b || reach(pixels, b, i + 1, kChoiceLookahead) <= reach(pixels, a, i + 1, kChoiceLookahead)
               ? a
               : b;
}

std::size_t ReferenceLzw::longestMatch(const LzwPixels& pixels, std::size_t at, std::uint8_t first)
{
    m_path.clear();
    std::uint16_t node = first;
    m_path.push_back(node);
    for (std::size_t i = at + 1; i < pixels.first.size(); ++i) {
        node = step(pixels, node, i);
        if (node == 0) {
            break;
        }
        m_path.push_back(node);
    }
    return m_path.size();
}

std::size_t ReferenceLzw::greedyLength(const LzwPixels& pixels, std::size_t at)
{
    // the table does not change while one code is chosen, so each pixel's code is found once
    if (m_stamps[at] != m_stamp) {
        m_stamps[at] = m_stamp;
        m_lengths[at] =
            static_cast<std::uint8_t>(1 + reach(pixels, startOf(pixels, at), at + 1, kCodeLookahead));
    }
    return m_lengths[at];
}

std::size_t ReferenceLzw::reachOfCodes(const LzwPixels& pixels, std::size_t at, int codes)
{
    const std::size_t count = pixels.first.size();
    for (int code = 0; code < codes && at < count; ++code) {
        at += greedyLength(pixels, at);
    }
    return at;
}

std::size_t ReferenceLzw::parsedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest,
                                       LzwParse parse)
{
    if (++m_stamp == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_stamp = 1;
    }
    const int following = parse == LzwParse::Deeper ? 3 : parse == LzwParse::Deep ? 2 : 1;
    const std::size_t window = parse == LzwParse::Flexible ? 8 : kDeepWindow;
    const std::size_t shortest = longest <= window + 1 ? 1 : longest - window;
    std::size_t best = reachOfCodes(pixels, at + longest, following);
    std::size_t bestLength = longest;
    for (std::size_t length = longest - 1; length >= shortest; --length) {
        const std::size_t reached = reachOfCodes(pixels, at + length, following);
        if (reached > best) {
            best = reached;
            bestLength = length;
        }
    }
    return bestLength;
}

std::vector<std::uint8_t> ReferenceLzw::encode(const LzwPixels& pixels, int codeSize,
                                               const ResetPolicy& policy, LzwParse parse)
{
    std::vector<std::uint8_t> out;
    clearTable();
    m_stride = 1 << codeSize;
    // the table grows to the widest code size met; cleared entries are 0 whatever its size
    m_next.resize(std::max(m_next.size(), static_cast<std::size_t>(kMostCodes) * m_stride), 0);
    const int firstCode = m_stride + 2;
    const int limit = policy.clearAt > 0 ? std::min(policy.clearAt, kMostCodes) : kMostCodes;
    const std::size_t count = pixels.first.size();
    if (parse != LzwParse::Greedy && m_stamps.size() < count) {
        m_stamps.assign(count, 0);
        m_lengths.resize(count);
        m_stamp = 0;
    }
    CodeWriter writer(codeSize, out);
    Worsening worsening(policy);
    // a decoder starts each image with a fresh table, so the codes need no clear code first;
    // an empty image keeps one, as it has no other code
    if (count == 0) {
        writer.clear();
    }
    m_filled = false;
    int next = firstCode;
    std::size_t at = 0;
    std::uint8_t first = count > 0 ? startOf(pixels, 0) : 0;
    while (at < count) {
        std::size_t length = longestMatch(pixels, at, first);
        if (parse != LzwParse::Greedy && length > 1) {
            length = parsedLength(pixels, at, length, parse);
        }
        const std::uint16_t code = m_path[length - 1];
        writer.code(code);
        at += length;
        if (at >= count) {
            break;
        }
        first = startOf(pixels, at);
        if (next < limit) {
            // the decoder adds this code whether or not the string is known already
            if (child(code, first) == 0) {
                addChild(code, first, static_cast<std::uint16_t>(next));
            }
            ++next;
            if (next == kMostCodes) {
                worsening.filled(at, writer.bits());
            }
        } else {
            m_filled = true;
            if (policy.clearAt > 0 || worsening.worse(at, writer.bits())) {
                writer.clear();
                clearTable();
                next = firstCode;
                worsening.cleared(at, writer.bits());
            }
        }
    }
    writer.end();
    return out;
}

} // namespace loopsmith::test
