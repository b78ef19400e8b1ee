#pragma once
// The two HTML pages written beside the program: the preview page over six backgrounds and
// the image-list page of the frame list.
#include <cstdint>
#include <string>
#include <vector>

namespace loopsmith {

inline constexpr const char* kPreviewPageName = "lsmpreview.htm";
inline constexpr const char* kImageListPageName = "lsmimglist.htm";

// The preview page, byte for byte: CR LF lines and a final 0x00.
const std::vector<std::uint8_t>& PreviewPageBytes();

// The image-list page for the given full paths, with links relative to `programFolder`
// (no trailing "/"), each escaped for an HTML attribute and made a valid URL.
std::string ImageListPage(const std::vector<std::string>& paths, const std::string& programFolder);

} // namespace loopsmith
