// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Make's warnings sorted by kind, so that a front end can say how many of each there are and list
// them all below: a thousand frames of a short delay make one line, not a thousand.
#include <string>
#include <string_view>
#include <vector>

namespace loopsmith {

// ShortDelay: a frame's delay is 0 or 1, which browsers play as 10. CutShort: a frame's file
// ends inside a block. SeveralImages: a file holds more than one image. Other: anything else.
enum class WarningKind {
    ShortDelay,
    CutShort,
    SeveralImages,
    Other
};

// The kind of one of Make's warnings, told by the words Make writes for it.
WarningKind KindOfWarning(std::string_view warning);

struct WarningGroup {
    WarningKind kind = WarningKind::Other;
    std::vector<std::string> warnings; // in the order given
};

// `warnings` grouped by kind; the groups in the order of WarningKind, empty ones left out.
std::vector<WarningGroup> GroupWarnings(const std::vector<std::string>& warnings);

} // namespace loopsmith
