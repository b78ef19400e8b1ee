// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/lzw_encoder.h"

#include <algorithm>
#include <array>

#include "loopsmith/encode/lzw_code_writer.h"
#include "loopsmith/encode/table_worsening.h"

namespace loopsmith {
namespace {

constexpr int kMostCodes = 4096;
constexpr std::size_t kDeepWindow = 24;
// How far a walk looks to choose between a pixel's two values, and to measure a code that follows.
constexpr std::size_t kChoiceLookahead = 16;
constexpr std::size_t kCodeLookahead = 64;
// The played parse: how many lengths it plays on (the longest always among them), and for how
// many codes.
constexpr std::size_t kPlayedLengths = 2;
constexpr int kPlayedCodes = 6;
// The beam parses' work: their width times the square of the pixels.
constexpr double kBeamBudget = 5e4;
constexpr double kWideBeamBudget = 3e5;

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
    newTable();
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
    for (const std::uint8_t value : m_grown) {
        m_chains[value].resize(1);
    }
    m_grown.clear();
    newTable();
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
    // a string of one value alone goes down that value's chain of codes through a run of it at
    // once; off the chain a walk never comes back to it but through a pixel's second value
    if (j < end && m_pure[node] != 0 && m_roots[node] == first[j]) {
        const std::uint8_t value = first[j];
        const std::vector<std::uint16_t>& chain = m_chains[value];
        const std::size_t depth = m_depths[node];
        const std::size_t last = j + std::min(end - j, chain.size() - 1 - depth);
        std::size_t k = j;
        while (k < last && first[k] == value) {
            ++k;
        }
        node = chain[depth + (k - j)];
        j = k;
    }
    for (; j < end; ++j) {
        std::uint16_t longer = child(node, first[j]);
        if (longer == 0 && second[j] != first[j]) {
            longer = child(node, second[j]);
        }
        if (longer == 0) {
            break;
        }
        node = longer;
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

std::uint16_t LzwEncoder::step(const LzwPixels& pixels, std::uint16_t node, std::size_t i, Walk& walk) const
{
    const std::uint8_t a = pixels.first[i];
    const std::uint8_t b = pixels.second[i];
    const std::uint16_t viaA = child(node, a);
    const std::uint16_t viaB = a == b ? viaA : child(node, b);
    if (a == b || viaA == 0 || viaB == 0) {
        walk.j = 0;
        return viaA != 0 ? viaA : viaB;
    }
    // the walk from `node` went through viaA first, as `a` is its first value: the walk from
    // viaA is the same one a pixel shorter
    Walk walkA = walk.j > i && walk.length > 0 ? Walk{viaA, walk.node, walk.j, walk.length - 1}
                                               : Walk{viaA, viaA, i + 1};
    Walk walkB{viaB, viaB, i + 1};
    const bool toB = longer(pixels, walkA, walkB);
    walk = toB ? walkB : walkA;
    return toB ? viaB : viaA;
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
    Walk walk; // the walk from `node` that chose it, if a choice did
    for (std::size_t i = at + 1; i < pixels.first.size(); ++i) {
        node = step(pixels, node, i, walk);
        if (node == 0) {
            break;
        }
        m_path.push_back(node);
    }
    return m_path.size();
}

void LzwEncoder::newTable()
{
    if (++m_version == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_version = 1;
    }
}

std::size_t LzwEncoder::greedyLength(const LzwPixels& pixels, std::size_t at)
{
    // found once for each pixel and table, and kept while the codes added since leave it as it is
    if (m_stamps[at] != m_version) {
        m_stamps[at] = m_version;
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

void LzwEncoder::rollBack(std::size_t used, std::uint32_t version)
{
    // codes come off in the opposite order to their coming, so each is its chain's last
    while (m_used.size() > used) {
        const std::uint32_t at = m_used.back();
        m_used.pop_back();
        const std::uint16_t code = m_next[at];
        m_next[at] = 0;
        if (m_pure[code] != 0) {
            m_chains[m_roots[code]].pop_back();
        }
    }
    m_version = version;
}

std::size_t LzwEncoder::playedReach(const LzwPixels& pixels, std::size_t at, std::uint16_t code, int next,
                                    int limit)
{
    const std::size_t count = pixels.first.size();
    for (int played = 0; played < kPlayedCodes && at < count; ++played) {
        const std::uint8_t first = static_cast<std::uint8_t>(startOf(pixels, at).from);
        if (next < limit) {
            if (child(code, first) == 0) {
                addChild(code, first, static_cast<std::uint16_t>(next));
            }
            ++next;
        }
        const std::size_t length = longestMatch(pixels, at, first);
        code = m_path[length - 1];
        at += length;
    }
    return at;
}

std::size_t LzwEncoder::playedLength(const LzwPixels& pixels, std::size_t at, std::size_t longest, int next,
                                     int limit)
{
    // the few lengths that look best with the table as it stands...
    const std::size_t shortest = longest <= kDeepWindow + 1 ? 1 : longest - kDeepWindow;
    std::array<std::size_t, kPlayedLengths> lengths{};
    std::array<std::size_t, kPlayedLengths> reaches{};
    std::size_t kept = 0;
    for (std::size_t length = longest; length >= shortest; --length) {
        const std::size_t reached = reachOfCodes(pixels, at + length, 3);
        std::size_t place = kept;
        while (place > 0 && reaches[place - 1] < reached) {
            --place;
        }
        if (place < kPlayedLengths) {
            for (std::size_t k = std::min(kept, kPlayedLengths - 1); k > place; --k) {
                lengths[k] = lengths[k - 1];
                reaches[k] = reaches[k - 1];
            }
            lengths[place] = length;
            reaches[place] = reached;
            kept = std::min(kept + 1, kPlayedLengths);
        }
    }
    // the longest code is always played: the table it leaves often pays later
    if (std::find(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(kept), longest) ==
        lengths.begin() + static_cast<std::ptrdiff_t>(kept)) {
        lengths[kept - 1] = longest;
    }
    if (kept <= 1) {
        return kept == 1 ? lengths[0] : longest;
    }
    // ...played on for some codes each, the table growing as a decoder's would
    std::size_t best = 0;
    std::size_t bestLength = lengths[0];
    const std::size_t used = m_used.size();
    const std::uint32_t version = m_version;
    // the codes played on go into m_path, the current string's into m_playedFrom until then
    m_playedFrom.swap(m_path);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t reached =
            playedReach(pixels, at + lengths[k], m_playedFrom[lengths[k] - 1], next, limit);
        rollBack(used, version);
        if (reached > best || (reached == best && lengths[k] > bestLength)) {
            best = reached;
            bestLength = lengths[k];
        }
    }
    m_path.swap(m_playedFrom);
    return bestLength;
}

std::vector<std::uint8_t> LzwEncoder::encode(const LzwPixels& pixels, int codeSize, const ResetPolicy& policy,
                                             LzwParse parse)
{
    if (parse == LzwParse::Beam || parse == LzwParse::WideBeam) {
        // the beam replays each parse's codes at every pixel, so its width falls with the square
        // of the pixels, keeping its time within a fixed budget; past a width of one it gives way
        // to the greedy parse
        const double pixelCount = std::max<double>(1.0, static_cast<double>(pixels.first.size()));
        double budget = parse == LzwParse::Beam ? kBeamBudget : kWideBeamBudget;
        const double width = std::min(budget / (pixelCount * pixelCount), 64.0);
        if (width >= 1) {
            const int limit = policy.clearAt > 0 ? std::min(policy.clearAt, kMostCodes) : kMostCodes;
            std::vector<std::uint8_t> out =
                m_beam.encode(pixels, codeSize, limit, static_cast<std::size_t>(width));
            m_filled = m_beam.cleared();
            return out;
        }
        parse = LzwParse::Greedy;
    }
    std::vector<std::uint8_t> out;
    clearTable();
    m_codeSize = codeSize;
    m_stride = 1 << codeSize;
    const int firstCode = m_stride + 2;
    // the table grows to the widest code size and the most codes met; cleared entries are 0
    // whatever its size. An image adds at most a code a pixel (and the played parse a few codes
    // ahead), so a small image needs only the rows of the codes it can reach: a whole table is
    // megabytes to clear and map, more than encoding a small image costs
    const std::size_t reachable = std::min<std::size_t>(
        kMostCodes, static_cast<std::size_t>(firstCode) + pixels.first.size() + kPlayedCodes + 2);
    m_next.resize(std::max(m_next.size(), reachable * static_cast<std::size_t>(m_stride)), 0);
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
    if (parse != LzwParse::Greedy && m_stamps.size() < count) {
        // entries past the old size hold 0, never a table's stamp
        m_stamps.resize(count, 0);
        m_lengths.resize(count);
    }
    LzwCodeWriter writer(codeSize, out);
    TableWorsening worsening(policy);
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
            length = parse == LzwParse::Played ? playedLength(pixels, at, length, next, limit)
                                               : parsedLength(pixels, at, length, parse);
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

std::vector<ResetPolicy> WidthClears(int codeSize)
{
    std::vector<ResetPolicy> policies;
    const int firstCode = (1 << codeSize) + 2;
    for (int width = codeSize + 1; width < 12; ++width) {
        // the decoder reads codes a bit wider once its table would hold 2^width codes
        const int widens = 1 << width;
        if (widens - 1 > firstCode) {
            policies.push_back({widens - 1, 0, 4096});
        }
    }
    policies.push_back(ResetPolicy{});
    return policies;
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
