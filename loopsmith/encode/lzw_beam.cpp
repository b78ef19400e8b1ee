// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/lzw_beam.h"

#include <algorithm>

#include "loopsmith/encode/lzw_code_writer.h"
#include "loopsmith/encode/lzw_encoder.h"

namespace loopsmith {
namespace {

constexpr int kMostCodes = 4096;
// The codes tried from one pixel at most: where many pixels may take either of two values the
// strings that fit branch at each of them.
constexpr std::size_t kMostMatches = 24;

} // namespace

void LzwBeam::clearTable()
{
    for (const std::uint32_t at : m_used) {
        m_next[at] = 0;
    }
    m_used.clear();
}

std::uint32_t LzwBeam::entryOf(const Step& step) const
{
    return (static_cast<std::uint32_t>(m_steps[static_cast<std::size_t>(step.parent)].code) << m_codeSize) |
           step.root;
}

void LzwBeam::replay(std::int32_t step)
{
    m_chain.clear();
    for (std::int32_t at = step; at >= 0; at = m_steps[static_cast<std::size_t>(at)].parent) {
        m_chain.push_back(at);
    }
    clearTable();
    for (std::size_t i = m_chain.size(); i-- > 0;) {
        const Step& after = m_steps[static_cast<std::size_t>(m_chain[i])];
        if (after.clearFirst) {
            clearTable();
        } else if (after.added) {
            const std::uint32_t entry = entryOf(after);
            m_next[entry] = m_steps[static_cast<std::size_t>(after.parent)].next;
            m_used.push_back(entry);
        }
    }
    m_current = step;
}

void LzwBeam::moveTo(std::int32_t step)
{
    if (m_current == kUnknown) {
        replay(step);
        return;
    }
    // down from the table held to where the parses meet, then up the new one's codes
    std::int32_t from = m_current;
    std::int32_t to = step;
    m_redo.clear();
    const auto depth = [this](std::int32_t at) {
        return at < 0 ? 0U : m_steps[static_cast<std::size_t>(at)].codes;
    };
    while (from != to) {
        const bool takeFrom = depth(from) >= depth(to);
        const std::int32_t at = takeFrom ? from : to;
        const Step& s = m_steps[static_cast<std::size_t>(at)];
        if (s.clearFirst) {
            // the table before a clear is gone: build it afresh
            replay(step);
            return;
        }
        if (takeFrom) {
            if (s.added) {
                m_next[entryOf(s)] = 0;
            }
            from = s.parent;
        } else {
            m_redo.push_back(at);
            to = s.parent;
        }
    }
    for (std::size_t i = m_redo.size(); i-- > 0;) {
        const Step& s = m_steps[static_cast<std::size_t>(m_redo[i])];
        if (s.added) {
            const std::uint32_t entry = entryOf(s);
            m_next[entry] = m_steps[static_cast<std::size_t>(s.parent)].next;
            m_used.push_back(entry);
        }
    }
    m_current = step;
}

void LzwBeam::matches(const LzwPixels& pixels, std::size_t at, std::uint8_t root)
{
    m_matches.clear();
    m_matches.emplace_back(root, 1);
    const std::size_t count = pixels.first.size();
    // breadth first, so that a cut keeps the shorter strings of every branch
    for (std::size_t k = 0; k < m_matches.size() && m_matches.size() < kMostMatches; ++k) {
        const auto [code, length] = m_matches[k];
        const std::size_t j = at + length;
        if (j >= count) {
            continue;
        }
        const std::uint8_t a = pixels.first[j];
        const std::uint8_t b = pixels.second[j];
        const std::uint16_t viaA = m_next[(static_cast<std::size_t>(code) << m_codeSize) | a];
        if (viaA != 0) {
            m_matches.emplace_back(viaA, length + 1);
        }
        if (b != a && m_matches.size() < kMostMatches) {
            const std::uint16_t viaB = m_next[(static_cast<std::size_t>(code) << m_codeSize) | b];
            if (viaB != 0) {
                m_matches.emplace_back(viaB, length + 1);
            }
        }
    }
}

std::vector<std::uint8_t> LzwBeam::encode(const LzwPixels& pixels, int codeSize, int limit, std::size_t width)
{
    std::vector<std::uint8_t> out;
    LzwCodeWriter writer(codeSize, out);
    m_cleared = false;
    const std::size_t count = pixels.first.size();
    if (count == 0) {
        writer.clear();
        writer.end();
        return out;
    }
    m_codeSize = codeSize;
    m_limit = std::clamp(limit, 1, kMostCodes);
    m_firstCode = (1 << codeSize) + 2;
    clearTable();
    m_current = kUnknown;
    // the rows of the codes this image can reach, at most a code a pixel
    const std::size_t reachable =
        std::min<std::size_t>(kMostCodes, static_cast<std::size_t>(m_firstCode) + count + 1);
    m_next.resize(std::max(m_next.size(), reachable << codeSize), 0);
    m_steps.clear();
    width = std::max<std::size_t>(width, 1);
    // the parses that reached each pixel, by their steps' places in m_steps
    std::vector<std::vector<std::int32_t>> reached(count + 1);
    const auto better = [this](std::int32_t a, std::int32_t b) {
        const Step& x = m_steps[static_cast<std::size_t>(a)];
        const Step& y = m_steps[static_cast<std::size_t>(b)];
        return x.codes != y.codes ? x.codes < y.codes : x.value > y.value;
    };
    // each match from `at` a step after `parent`; `next` the code the table adds after it
    const auto extend = [&](std::int32_t parent, std::size_t at, bool clearFirst, bool newEntry,
                            std::uint32_t added, int next) {
        const std::uint32_t codes =
            (parent < 0 ? 0 : m_steps[static_cast<std::size_t>(parent)].codes) + (clearFirst ? 2 : 1);
        const std::uint32_t value =
            clearFirst ? 0 : (parent < 0 ? 0 : m_steps[static_cast<std::size_t>(parent)].value) + added;
        for (const auto& [code, length] : m_matches) {
            Step step;
            step.parent = parent;
            step.code = code;
            step.at = static_cast<std::uint32_t>(at);
            step.codes = codes;
            step.value = value;
            step.root = static_cast<std::uint8_t>(m_matches.front().first);
            step.clearFirst = clearFirst;
            step.added = newEntry;
            step.next = static_cast<std::uint16_t>(next);
            reached[at + length].push_back(static_cast<std::int32_t>(m_steps.size()));
            m_steps.push_back(step);
        }
    };
    for (const std::uint8_t root : {pixels.first[0], pixels.second[0]}) {
        matches(pixels, 0, root);
        extend(-1, 0, false, false, 0, m_firstCode);
        if (pixels.first[0] == pixels.second[0]) {
            break;
        }
    }
    for (std::size_t at = 1; at < count; ++at) {
        std::vector<std::int32_t>& here = reached[at];
        if (here.size() > width) {
            // the kept ones in any order: only which are kept matters
            std::nth_element(here.begin(), here.begin() + static_cast<std::ptrdiff_t>(width - 1), here.end(),
                             better);
            here.resize(width);
        }
        for (const std::int32_t parent : here) {
            const std::uint16_t parentCode = m_steps[static_cast<std::size_t>(parent)].code;
            // the string the table adds here: the parent's, one value longer
            const auto addedLength =
                static_cast<std::uint32_t>(at - m_steps[static_cast<std::size_t>(parent)].at + 1);
            const int next = m_steps[static_cast<std::size_t>(parent)].next;
            moveTo(parent);
            for (const std::uint8_t root : {pixels.first[at], pixels.second[at]}) {
                if (next < m_limit) {
                    // the decoder adds the parent's code and this value whether or not it is known
                    const auto entry = (static_cast<std::uint32_t>(parentCode) << m_codeSize) | root;
                    const bool known = m_next[entry] != 0;
                    if (!known) {
                        m_next[entry] = static_cast<std::uint16_t>(next);
                    }
                    matches(pixels, at, root);
                    if (!known) {
                        m_next[entry] = 0;
                    }
                    extend(parent, at, false, !known, known ? 0 : addedLength, next + 1);
                } else {
                    // the table is full at this code: it starts afresh here
                    clearTable();
                    matches(pixels, at, root);
                    extend(parent, at, true, false, 0, m_firstCode);
                    replay(parent);
                }
                if (pixels.first[at] == pixels.second[at]) {
                    break;
                }
            }
        }
        std::vector<std::int32_t>().swap(here);
    }
    const std::vector<std::int32_t>& ends = reached[count];
    const std::int32_t best = *std::min_element(ends.begin(), ends.end(), better);
    replay(best);
    for (std::size_t i = m_chain.size(); i-- > 0;) {
        const Step& step = m_steps[static_cast<std::size_t>(m_chain[i])];
        if (step.clearFirst) {
            writer.clear();
            m_cleared = true;
        }
        writer.code(step.code);
    }
    writer.end();
    return out;
}

} // namespace loopsmith
