// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shortening a "/" path for display.
#include <string>
#include <string_view>

namespace loopsmith {

// Shortens a path for display. `budget` counts a terminating NUL: a path shorter than
// budget - 1 characters comes back unchanged, a longer one with at most budget - 1 characters,
// "..." standing for what is left out, keeping the file name where it fits.
// The long form is the leading folders that fit, ".../" and the name ("/home/user/.../a.gif");
// a name too long for that gives "...name", and one too long even for that its start and "...".
// Characters are UTF-8 code points; none is ever cut in two.
std::string CompactPath(std::string_view path, int budget);

} // namespace loopsmith
