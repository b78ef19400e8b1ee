// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/path_name.h"

namespace loopsmith {

// Leaves trailing slashes out of the search only, then returns the position after the last slash
// before them: "/x//" gives 1.
std::size_t LastNameStart(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') {
        --end;
    }
    if (end == 0) {
        return 0;
    }
    const std::size_t slash = path.rfind('/', end - 1);
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace loopsmith
