// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview page written beside the program: the animation over six backgrounds.
#include <cstdint>
#include <vector>

namespace loopsmith {

inline constexpr const char* kPreviewPageName = "lsmpreview.htm";

// The preview page, byte for byte: CR LF lines and a final 0x00.
const std::vector<std::uint8_t>& PreviewPageBytes();

} // namespace loopsmith
