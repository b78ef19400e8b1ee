// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How hard an encoder searches for the smallest file.

namespace loopsmith {

enum class Effort {
    Default, // as fast as the usual optimisers, and smaller
    Smallest // the widest search, for the last bytes
};

} // namespace loopsmith
