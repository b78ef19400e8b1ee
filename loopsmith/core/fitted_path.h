// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting a "/" path into a row of a given width, whatever measures the text.
#include <functional>
#include <string>
#include <string_view>

namespace loopsmith {

// The width of a UTF-8 text as the caller draws it; never negative.
using TextWidth = std::function<int(std::string_view text)>;

// The text that shows `path` (UTF-8) within `width`, as `widthOf` measures it. A path that fits
// comes back whole. Otherwise the folder part gives way first: it loses its middle to "…"
// ("/home/u…/set300/windowsxp.gif"), down to "…/" and the name; a name that fits alone then
// stands alone; only a name wider than the whole row is cut, in its middle ("windo…xp.gif").
// Empty when not even "…" fits. Characters are UTF-8 code points; none is cut in two.
std::string FitPath(std::string_view path, int width, const TextWidth& widthOf);

} // namespace loopsmith
