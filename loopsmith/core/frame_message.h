#pragma once
// Failure results that name the frame: its row counted from 1 for people, and its path.
#include "make_animation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace loopsmith {

// "frame 2 (/path/b.gif): <cause>", with failedRow = row (counted from 0).
MakeResult FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& cause);

} // namespace loopsmith
