#include "frame_message.h"

namespace loopsmith {

MakeResult FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& cause)
{
    std::string message = "frame " + std::to_string(row + 1) + " (" + frames[row].path + "): " + cause;
    return {false, static_cast<int>(row), std::move(message)};
}

} // namespace loopsmith
