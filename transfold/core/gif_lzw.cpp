// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace transfold {

namespace {

constexpr int kMaxCodes = 4096; // 12-bit codes
constexpr int kLookahead = 48;  // pixels followed to compare two ways of going on
constexpr int kShort = 7;       // a string this short loses little to a reset after it
constexpr int kPatience = 64;   // codes waited for a short one

// Codes packed least significant bit first into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(int minCodeSize) { m_out.append(static_cast<char>(minCodeSize)); }

    void put(int code, int width)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            byte(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    QByteArray finish()
    {
        if (m_count > 0) {
            byte(static_cast<std::uint8_t>(m_bits & 0xFF));
        }
        if (m_blockLength > 0) {
            m_out[m_blockStart] = static_cast<char>(m_blockLength);
        }
        m_out.append('\0'); // a sub-block of length 0 ends the image data
        return m_out;
    }

private:
    void byte(std::uint8_t b)
    {
        if (m_blockLength == 0) {
            m_blockStart = m_out.size();
            m_out.append('\0');
        }
        m_out.append(static_cast<char>(b));
        if (++m_blockLength == 255) {
            m_out[m_blockStart] = static_cast<char>(255);
            m_blockLength = 0;
        }
    }

    QByteArray m_out;
    std::uint32_t m_bits = 0;
    int m_count = 0;
    qsizetype m_blockStart = 0;
    int m_blockLength = 0;
};

// The string table: which code extends a code by one index, in an open-addressed hash of 16384
// slots (at most 4096 are ever taken), each the key (code x 256 + index) above the 12-bit code.
class StringTable {
public:
    StringTable() : m_slots(kSlots, kEmpty) {}

    // The code of `prefix` extended by `symbol`; 0 when there is none.
    int find(int prefix, int symbol) const
    {
        const std::uint32_t key = Key(prefix, symbol);
        for (std::uint32_t at = Hash(key);; at = (at + 1) & (kSlots - 1)) {
            const std::uint32_t slot = m_slots[at];
            if (slot == kEmpty) {
                return 0;
            }
            if (slot >> 12 == key) {
                return static_cast<int>(slot & 0xFFF);
            }
        }
    }

    void insert(int prefix, int symbol, int code)
    {
        const std::uint32_t key = Key(prefix, symbol);
        std::uint32_t at = Hash(key);
        while (m_slots[at] != kEmpty) {
            at = (at + 1) & (kSlots - 1);
        }
        m_slots[at] = key << 12 | static_cast<std::uint32_t>(code);
    }

    void clear() { std::fill(m_slots.begin(), m_slots.end(), kEmpty); }

private:
    static constexpr std::uint32_t kSlots = 16384;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu; // no key reaches 2^20 - 1 with a 12-bit code
    static std::uint32_t Key(int prefix, int symbol)
    {
        return static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(symbol);
    }
    static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 18; }

    std::vector<std::uint32_t> m_slots;
};

class Coder {
public:
    Coder(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second, int minCodeSize,
          LzwChoice choice)
        : m_first(first),
          m_second(second),
          m_choice(choice),
          m_clear(1 << minCodeSize),
          m_writer(minCodeSize)
    {}

    QByteArray run()
    {
        clear();
        putCode(m_clear); // a decoder starts with the narrowest codes, as after a clear
        m_fresh = true;
        int prefix = startAt(0, -1);
        int length = 1;
        for (std::size_t i = 1; i < m_first.size(); ++i) {
            const int child = follow(prefix, i);
            if (child != 0) {
                prefix = child;
                ++length;
                continue;
            }
            putCode(prefix);
            const int symbol = startAt(i, m_lastSymbol);
            add(prefix, symbol, length);
            prefix = symbol;
            length = 1;
        }
        putCode(prefix);
        putCode(m_clear + 1); // end of information
        return m_writer.finish();
    }

private:
    int child(int prefix, int symbol) const { return m_table.find(prefix, symbol); }

    // The code that extends `prefix` by pixel i, the longer-going of two where either index
    // would do; 0 when the table has neither.
    int follow(int prefix, std::size_t i)
    {
        const int a = m_first[i], b = m_second[i];
        const int ca = child(prefix, a);
        const int cb = a == b ? 0 : child(prefix, b);
        if (ca != 0 && cb != 0) {
            const bool second = reach(cb, i + 1) > reach(ca, i + 1);
            m_lastSymbol = second ? b : a;
            return second ? cb : ca;
        }
        if (ca != 0 || cb != 0) {
            m_lastSymbol = ca != 0 ? a : b;
        }
        return ca != 0 ? ca : cb;
    }

    // How many pixels from i on the string table follows from `code`, taking the first way that
    // goes on, up to kLookahead.
    int reach(int code, std::size_t i) const
    {
        int n = 0;
        for (; n < kLookahead && i < m_first.size(); ++n, ++i) {
            const int next = child(code, m_first[i]);
            const int other = next != 0 || m_first[i] == m_second[i] ? 0 : child(code, m_second[i]);
            if (next == 0 && other == 0) {
                break;
            }
            code = next != 0 ? next : other;
        }
        return n;
    }

    // The index pixel i starts a string with.
    int startAt(std::size_t i, int last)
    {
        const int a = m_first[i], b = m_second[i];
        int symbol = a;
        if (a != b && m_choice.start == LzwStart::LikeTheLast) {
            symbol = b == last ? b : a;
        } else if (a != b && m_choice.start == LzwStart::Longest && i + 1 < m_first.size()) {
            const int ra = reach(a, i + 1), rb = reach(b, i + 1);
            symbol = rb > ra || (rb == ra && b == last) ? b : a;
        }
        m_lastSymbol = symbol;
        return symbol;
    }

    void putCode(int code)
    {
        // a decoder reads each code as wide as the next code it would add, which lags the table
        // here by one entry after the first code that follows a clear
        const int known = m_fresh ? m_free : std::min(m_free - 1, kMaxCodes - 1);
        m_writer.put(code, std::max(static_cast<int>(std::bit_width(static_cast<unsigned>(known))), 1));
        m_fresh = false;
    }

    // Adds the string just sent (`length` pixels) extended by `symbol`; once the table is full
    // and the reset's codes are spent, the table is emptied before a short string, so that no long
    // match is cut off by the reset (or after kPatience codes when none comes).
    void add(int prefix, int symbol, int length)
    {
        if (m_free < kMaxCodes) {
            m_table.insert(prefix, symbol, m_free);
            ++m_free;
        }
        if (m_free == kMaxCodes && m_choice.reset.codes != LzwReset::kNever &&
            m_sentFull++ >= m_choice.reset.codes &&
            (!m_choice.shortBeforeReset || length < kShort ||
             m_sentFull > m_choice.reset.codes + kPatience)) {
            putCode(m_clear);
            clear();
        }
    }

    // Empties the string table; the next code is the first after a clear.
    void clear()
    {
        m_table.clear();
        m_free = m_clear + 2;
        m_sentFull = 0;
        m_fresh = true;
    }

    std::span<const std::uint8_t> m_first;
    std::span<const std::uint8_t> m_second;
    LzwChoice m_choice;
    int m_clear;
    StringTable m_table;
    CodeWriter m_writer;
    int m_free = 0;
    int m_sentFull = 0; // codes sent since the table became full
    int m_lastSymbol = -1;
    bool m_fresh = true; // no code since the last clear
};

} // namespace

QByteArray EncodeGifLzw(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                        int minCodeSize, LzwChoice choice)
{
    if (first.empty() || first.size() != second.size() || minCodeSize < 2 || minCodeSize > 8) {
        return {};
    }
    const int limit = 1 << minCodeSize;
    const auto outside = [limit](std::uint8_t v) { return v >= limit; };
    if (std::any_of(first.begin(), first.end(), outside) ||
        std::any_of(second.begin(), second.end(), outside)) {
        return {};
    }
    return Coder(first, second, minCodeSize, choice).run();
}

} // namespace transfold
