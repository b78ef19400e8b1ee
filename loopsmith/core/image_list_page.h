// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image-list page of the frame list, written beside the program.
#include <string>
#include <vector>

namespace loopsmith {

inline constexpr const char* kImageListPageName = "lsmimglist.htm";

// The image-list page for the given full paths, with links relative to `programFolder`
// (no trailing "/"), each escaped for an HTML attribute and made a valid URL.
std::string ImageListPage(const std::vector<std::string>& paths, const std::string& programFolder);

} // namespace loopsmith
