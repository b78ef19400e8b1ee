/*
 * Builds Make's results: a frame's failure is worded first, passed through the plain one, then
 * given its row.
 */
#include "frame_message.h"

namespace loopsmith {

std::string FrameMessage(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& text)
{
    // `row` must index an entry of `frames`, since [] checks nothing; row 0 prints as frame 1.
    return "frame " + std::to_string(row + 1) + " (" + frames[row].path + "): " + text;
}

MakeResult FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& cause)
{
    MakeResult result = Failure(FrameMessage(frames, row, cause));
    result.failedRow = static_cast<int>(row);
    return result;
}

MakeResult Failure(std::string message)
{
    MakeResult result;
    result.message = std::move(message);
    return result;
}

MakeResult Success()
{
    MakeResult result;
    result.ok = true;
    return result;
}

} // namespace loopsmith
