// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures built into the program, generated in code.
#include "transfold/core/picture.h"

namespace transfold {

// The drop holders' samples: side 0 is 200 x 160, side 1 is 300 x 240 (both 4 : 5).
Picture SamplePicture(int side);

// The colour bar's picture, 184 x 56: hues across, from full colour to white at the top and to
// black at the bottom, with a grey ramp in the last columns.
Picture ColorBarPicture();

} // namespace transfold
