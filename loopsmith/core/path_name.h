// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last name of a "/" path.
#include <cstddef>
#include <string_view>

namespace loopsmith {

// Where the last name of `path` starts, trailing slashes staying with it ("a/b/" gives 2);
// 0 when the path holds no slash before its name, or nothing but slashes.
std::size_t LastNameStart(std::string_view path);

} // namespace loopsmith
