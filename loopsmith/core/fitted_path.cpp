// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/fitted_path.h"

#include <cstddef>
#include <vector>

#include "loopsmith/core/path_name.h"
#include "loopsmith/core/utf8_text.h"

namespace loopsmith {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Where each character of `text` starts, and its end as the last entry.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !IsContinuationByte(text[i])) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

// `text` with all but `kept` of its characters left out of its middle, "…" in their place:
// the larger half of what is kept stands before it. Then `after` follows.
std::string CutMiddle(std::string_view text, const std::vector<std::size_t>& starts, std::size_t kept,
                      std::string_view after)
{
    const std::size_t characters = starts.size() - 1;
    const std::size_t head = (kept + 1) / 2;
    const std::size_t tail = kept - head;
    std::string cut(text.substr(0, starts[head]));
    cut.append(kEllipsis).append(text.substr(starts[characters - tail])).append(after);
    return cut;
}

// The widest cut of `text` (followed by `after`) that fits, keeping fewer than all its
// characters; empty when none fits. Wider texts never measure narrower, so the search halves.
std::string WidestCut(std::string_view text, std::string_view after, int width, const TextWidth& widthOf)
{
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t characters = starts.size() - 1;
    if (characters == 0 || widthOf(CutMiddle(text, starts, 0, after)) > width) {
        return {};
    }
    std::size_t fits = 0;             // keeping this many fits
    std::size_t tooWide = characters; // keeping this many does not, or is the whole text
    while (tooWide - fits > 1) {
        const std::size_t middle = fits + (tooWide - fits) / 2;
        if (widthOf(CutMiddle(text, starts, middle, after)) <= width) {
            fits = middle;
        } else {
            tooWide = middle;
        }
    }
    return CutMiddle(text, starts, fits, after);
}

} // namespace

std::string FitPath(std::string_view path, int width, const TextWidth& widthOf)
{
    if (widthOf(path) <= width) {
        return std::string(path);
    }
    const std::size_t nameStart = LastNameStart(path);
    const std::string_view name = path.substr(nameStart);
    if (nameStart > 0) {
        // the folder without the slash before the name, which stays
        const std::string_view folder = path.substr(0, nameStart - 1);
        const std::string after = std::string("/").append(name);
        if (std::string cut = WidestCut(folder, after, width, widthOf); !cut.empty()) {
            return cut;
        }
        if (widthOf(name) <= width) {
            return std::string(name);
        }
    }
    return WidestCut(name, {}, width, widthOf);
}

} // namespace loopsmith
