// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The relative path between two "/" paths, worked out on their texts, for links.
#include <string>
#include <string_view>

namespace loopsmith {

// The path of `to` relative to the folder `from` (which ends in "/"): "./name.gif",
// "./frames/b.gif", "../x/c.gif"; empty when there is no relative path, that is when either
// path is not absolute. Worked out on the texts alone: "." and ".." segments and doubled
// slashes are resolved, links are not followed.
std::string RelativePath(std::string_view from, std::string_view to);

} // namespace loopsmith
