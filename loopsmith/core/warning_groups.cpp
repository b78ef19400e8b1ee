// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/warning_groups.h"

#include <array>

namespace loopsmith {

// Sorts warnings by looking for fixed phrases in their text, and then collects them into one group
// per kind. The phrases are matched letter by letter, so a reworded warning falls into Other
// without any error. The first phrase found decides the kind.
WarningKind KindOfWarning(std::string_view warning)
{
    if (warning.find("browsers play a delay of 0 or 1") != std::string_view::npos) {
        return WarningKind::ShortDelay;
    }
    if (warning.find("the file is cut short") != std::string_view::npos) {
        return WarningKind::CutShort;
    }
    if (warning.find(" images; only the first takes") != std::string_view::npos) {
        return WarningKind::SeveralImages;
    }
    return WarningKind::Other;
}

std::vector<WarningGroup> GroupWarnings(const std::vector<std::string>& warnings)
{
    // Must list the kinds in their numeric enum order, because the loop below uses the kind's
    // value directly as an index into the groups.
    constexpr std::array kOrder = {WarningKind::ShortDelay, WarningKind::CutShort, WarningKind::SeveralImages,
                                   WarningKind::Other};
    std::array<WarningGroup, kOrder.size()> groups;
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        groups[i].kind = kOrder[i];
    }
    for (const std::string& warning : warnings) {
        groups[static_cast<std::size_t>(KindOfWarning(warning))].warnings.push_back(warning);
    }
    std::vector<WarningGroup> found;
    for (WarningGroup& group : groups) {
        if (!group.warnings.empty()) {
            found.push_back(std::move(group));
        }
    }
    return found;
}

} // namespace loopsmith
