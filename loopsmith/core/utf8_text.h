// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting and cutting UTF-8 text by characters, never inside a multi-byte sequence.
#include <cstddef>
#include <string_view>

namespace loopsmith {

// A byte that continues a multi-byte sequence.
inline bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters in `text`; a stray continuation byte belongs to the character before it.
inline std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !IsContinuationByte(text[i])) {
            ++count;
        }
    }
    return count;
}

// The first `count` characters of `text`.
inline std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (end == 0 || !IsContinuationByte(text[end])) {
            if (seen == count) {
                break;
            }
            ++seen;
        }
    }
    return text.substr(0, end);
}

} // namespace loopsmith
