#pragma once
// Results of Make; those about a frame name its row, counted from 1 for people, and its path.
#include "make_animation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace loopsmith {

// "frame 2 (/path/b.gif): <text>".
std::string FrameMessage(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& text);

// A failure naming the frame, with failedRow = row (counted from 0).
MakeResult FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& cause);

// A failure that is no frame's, such as the output or the index text.
MakeResult Failure(std::string message);

MakeResult Success();

} // namespace loopsmith
