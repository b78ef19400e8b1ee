// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/workspace.h"

namespace transfold {

Workspace::Workspace()
{
    // Fixed system colours: window text black for the masks, window background white.
    for (Surface& m : Mask) {
        m.setForeColor(kBlack);
        m.setBackColor(kWhite);
    }
    for (Surface& t : Tmp) {
        t.setBackColor(kWhite);
    }
    PicOut.setBackColor(kWhite);
}

} // namespace transfold
