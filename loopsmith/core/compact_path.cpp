// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/compact_path.h"

#include "loopsmith/core/path_name.h"
#include "loopsmith/core/utf8_text.h"

namespace loopsmith {
namespace {

constexpr std::string_view kEllipsis = "...";

// The start of the name followed by "...", `limit` characters in all.
std::string CutName(std::string_view name, std::size_t limit)
{
    return std::string(FirstCharacters(name, limit - kEllipsis.size())).append(kEllipsis);
}

} // namespace

std::string CompactPath(std::string_view path, int budget)
{
    if (budget <= 1) {
        return {};
    }
    const auto limit = static_cast<std::size_t>(budget - 1);
    if (CharacterCount(path) <= limit) {
        return std::string(path);
    }
    if (limit <= kEllipsis.size()) {
        return std::string(kEllipsis.substr(0, limit));
    }
    const std::size_t nameStart = LastNameStart(path);
    const std::string_view name = path.substr(nameStart);
    const std::size_t nameCharacters = CharacterCount(name);
    if (nameStart == 0 || nameCharacters + kEllipsis.size() > limit) {
        return CutName(name, limit);
    }
    if (nameCharacters + kEllipsis.size() + 1 > limit) {
        return std::string(kEllipsis).append(name); // no room for the slash of ".../name"
    }
    // keep the longest run of leading folders that still leaves room for ".../name"
    std::string_view kept;
    for (std::size_t slash = path.find('/'); slash < nameStart - 1; slash = path.find('/', slash + 1)) {
        const std::string_view candidate = path.substr(0, slash + 1);
        if (CharacterCount(candidate) + kEllipsis.size() + 1 + nameCharacters > limit) {
            break;
        }
        kept = candidate;
    }
    return std::string(kept).append(kEllipsis).append("/").append(name);
}

} // namespace loopsmith
