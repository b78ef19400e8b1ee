// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/lzw_encoder.h"

#include <algorithm>

namespace loopsmith {
namespace {

constexpr int kMostCodes = 4096;
constexpr int kLongestCode = 12;
constexpr std::size_t kDeepWindow = 24;
// How far reach() looks to choose between a pixel's two values, and to measure a code that follows.
constexpr std::size_t kChoiceLookahead = 16;
constexpr std::size_t kCodeLookahead = 64;
// A length found that many codes ago is found afresh rather than checked against each of them.
constexpr std::size_t kMostChecks = 24;
// A shorter walk is found afresh rather than checked against the codes added since.
constexpr std::size_t kShortestChecked = 6;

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

std::uint16_t LzwEncoder::child(std::uint16_t code, std::uint8_t value) const
{
    return m_next[(static_cast<std::size_t>(code) << m_codeSize) | value];
}

std::vector<std::vector<std::uint16_t>> LzwEncoder::ValueChains()
{
    std::vector<std::vector<std::uint16_t>> chains(256);
    for (std::size_t value = 0; value < chains.size(); ++value) {
        chains[value].push_back(static_cast<std::uint16_t>(value));
    }
    return chains;
}

void LzwEncoder::addChild(std::uint16_t code, std::uint8_t value, std::uint16_t next)
{
    const auto at = static_cast<std::uint32_t>((code << m_codeSize) | value);
    m_next[at] = next;
    m_used.push_back(at);
    m_depths[next] = static_cast<std::uint16_t>(m_depths[code] + 1);
    m_roots[next] = m_roots[code];
    if (m_tracking) {
        m_added.push_back({m_depths[code], m_roots[code], value});
    }
    // v^(d+1) is added only after v^d, so a value's chain holds its pure strings by depth
    m_pure[next] = m_pure[code] != 0 && m_roots[code] == value ? 1 : 0;
    if (m_pure[next] != 0) {
        std::vector<std::uint16_t>& chain = m_chains[value];
        if (chain.size() == 1) {
            m_grown.push_back(value);
        }
        chain.push_back(next);
    }
}

void LzwEncoder::clearTable()
{
    for (const std::uint32_t at : m_used) {
        m_next[at] = 0;
    }
    m_used.clear();
    m_added.clear();
    for (const std::uint8_t value : m_grown) {
        m_chains[value].resize(1);
    }
    m_grown.clear();
    if (++m_epoch == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_epoch = 1;
    }
}

void LzwEncoder::walkTo(const LzwPixels& pixels, Walk& walk, std::size_t lookahead) const
{
    if (walk.length >= lookahead) {
        return;
    }
    const std::size_t end = std::min(pixels.first.size(), walk.j + (lookahead - walk.length));
    const std::uint8_t* first = pixels.first.data();
    const std::uint8_t* second = pixels.second.data();
    std::uint16_t node = walk.node;
    std::size_t j = walk.j;
    while (j < end) {
        const std::uint8_t value = first[j];
        // a string of one value alone goes down that value's chain of codes through a run of it
        if (j + 1 < end && first[j + 1] == value && m_pure[node] != 0 && m_roots[node] == value) {
            const std::vector<std::uint16_t>& chain = m_chains[value];
            const std::size_t depth = m_depths[node];
            const std::size_t last = j + std::min(end - j, chain.size() - 1 - depth);
            std::size_t k = j;
            while (k < last && first[k] == value) {
                ++k;
            }
            if (k > j) {
                node = chain[depth + (k - j)];
                j = k;
                continue;
            }
        }
        std::uint16_t longer = child(node, value);
        if (longer == 0 && second[j] != value) {
            longer = child(node, second[j]);
        }
        if (longer == 0) {
            break;
        }
        node = longer;
        ++j;
    }
    walk.length += j - walk.j;
    walk.j = j;
    walk.node = node;
}

bool LzwEncoder::longer(const LzwPixels& pixels, Walk& a, Walk& b) const
{
    // `b` need only go one pixel past `a`, and not at all once `a` went as far as is counted
    walkTo(pixels, a, kChoiceLookahead);
    if (a.length >= kChoiceLookahead) {
        return false;
    }
    walkTo(pixels, b, a.length + 1);
    return b.length > a.length;
}

std::uint16_t LzwEncoder::step(const LzwPixels& pixels, std::uint16_t node, std::size_t i) const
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
    Walk walkA{viaA, viaA, i + 1};
    Walk walkB{viaB, viaB, i + 1};
    return longer(pixels, walkA, walkB) ? viaB : viaA;
}

LzwEncoder::Walk LzwEncoder::startOf(const LzwPixels& pixels, std::size_t i) const
{
    const std::uint8_t a = pixels.first[i];
    const std::uint8_t b = pixels.second[i];
    Walk walkA{a, a, i + 1};
    // a single value is its own code
    if (a == b) {
        return walkA;
    }
    Walk walkB{b, b, i + 1};
    return longer(pixels, walkA, walkB) ? walkB : walkA;
}

std::size_t LzwEncoder::longestMatch(const LzwPixels& pixels, std::size_t at, std::uint8_t first)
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

bool LzwEncoder::stillHolds(const LzwPixels& pixels, std::size_t at)
{
    // a walk from pixel `at` asks node n of depth d for its child at pixel at + 1 + d, so a code
    // added since changes it only where its string could start at `at`, the walk went that deep
    // and the pixel there may take the added value
    const std::size_t walked = m_lengths[at] - 1u;
    const std::size_t count = pixels.first.size();
    // checking costs about as much as walking again where the walk was short
    if (walked < kShortestChecked || m_added.size() - m_checked[at] > kMostChecks) {
        return false;
    }
    for (std::size_t e = m_checked[at]; e < m_added.size(); ++e) {
        const Added& added = m_added[e];
        const std::size_t j = at + 1 + added.depth;
        if (added.depth <= walked && j < count &&
            (pixels.first[at] == added.root || pixels.second[at] == added.root) &&
            (pixels.first[j] == added.value || pixels.second[j] == added.value)) {
            return false;
        }
    }
    m_checked[at] = static_cast<std::uint32_t>(m_added.size());
    return true;
}

std::size_t LzwEncoder::greedyLength(const LzwPixels& pixels, std::size_t at)
{
    // found once for each pixel and table, and kept while the codes added since leave it as it is
    const bool current =
        m_stamps[at] == m_epoch && (m_checked[at] == m_added.size() || stillHolds(pixels, at));
    if (!current) {
        m_stamps[at] = m_epoch;
        m_checked[at] = static_cast<std::uint32_t>(m_added.size());
        // the walk that chose the first value goes on
        const std::uint8_t value = pixels.first[at];
        Walk walk = value == pixels.second[at] ? Walk{value, value, at + 1} : startOf(pixels, at);
        walkTo(pixels, walk, kCodeLookahead);
        m_lengths[at] = static_cast<std::uint8_t>(1 + walk.length);
    }
    return m_lengths[at];
}

std::size_t LzwEncoder::reachOfCodes(const LzwPixels& pixels, std::size_t at, int codes)
{
    const std::size_t count = pixels.first.size();
    for (int code = 0; code < codes && at < count; ++code) {
        at += greedyLength(pixels, at);
    }
    return at;
}

std::size_t LzwEncoder::parsedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest,
                                     LzwParse parse)
{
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

std::vector<std::uint8_t> LzwEncoder::encode(const LzwPixels& pixels, int codeSize, const ResetPolicy& policy,
                                             LzwParse parse)
{
    std::vector<std::uint8_t> out;
    clearTable();
    m_codeSize = codeSize;
    m_stride = 1 << codeSize;
    // the table grows to the widest code size met; cleared entries are 0 whatever its size
    m_next.resize(std::max(m_next.size(), static_cast<std::size_t>(kMostCodes) * m_stride), 0);
    const int firstCode = m_stride + 2;
    // a code past the values gets its string's depth and first value as it is added
    m_depths.resize(kMostCodes);
    m_roots.resize(kMostCodes);
    m_pure.resize(kMostCodes);
    for (int value = 0; value < m_stride; ++value) {
        m_depths[static_cast<std::size_t>(value)] = 0;
        m_pure[static_cast<std::size_t>(value)] = 1;
        m_roots[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(value);
    }
    const int limit = policy.clearAt > 0 ? std::min(policy.clearAt, kMostCodes) : kMostCodes;
    const std::size_t count = pixels.first.size();
    m_tracking = parse != LzwParse::Greedy;
    if (parse != LzwParse::Greedy && m_stamps.size() < count) {
        // entries past the old size hold 0, never a table's stamp
        m_stamps.resize(count, 0);
        m_checked.resize(count);
        m_lengths.resize(count);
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
    std::uint8_t first = count > 0 ? static_cast<std::uint8_t>(startOf(pixels, 0).from) : 0;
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
        first = pixels.first[at] == pixels.second[at] ? pixels.first[at]
                                                      : static_cast<std::uint8_t>(startOf(pixels, at).from);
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
