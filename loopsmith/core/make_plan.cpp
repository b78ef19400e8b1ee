/*
 * Turns the typed delay and index texts into the numbers of a MakePlan, stopping at the first bad
 * one, without opening a frame file.
 */
#include "animation_assembly.h"
#include "frame_message.h"
#include "leading_number.h"

namespace loopsmith {
namespace {

constexpr std::int16_t kLongestDelay = 32767;

std::optional<std::int16_t> DelayOf(const std::string& text)
{
    const auto delay = RoundToInt16(LeadingNumberValue(text));
    if (!delay || *delay < 0 || *delay > kLongestDelay) {
        return std::nullopt;
    }
    return delay;
}

} // namespace

MakeResult PlanMake(const std::vector<FrameEntry>& frames, const MakeOptions& options, MakePlan& plan)
{
    if (frames.size() < 2) {
        return Failure("two or more frames are needed");
    }
    // With no index text, plan.fixedIndex is left as the caller passed it, so it must come in
    // empty.
    if (options.indexText) {
        plan.fixedIndex = RoundToByte(LeadingNumberValue(*options.indexText));
        if (!plan.fixedIndex) {
            return Failure("colour index \"" + *options.indexText + "\" is outside 0 to 255");
        }
    }
    // Cleared first so that delays[row] belongs to frames[row] even when a plan is filled twice.
    plan.delays.clear();
    for (std::size_t row = 0; row < frames.size(); ++row) {
        const auto delay = DelayOf(frames[row].delayText);
        if (!delay) {
            // The row passed on counts from 0, and the rows after it are not checked.
            return FrameFailure(frames, row, "delay \"" + frames[row].delayText + "\" is outside 0 to 32767");
        }
        plan.delays.push_back(*delay);
    }
    return Success();
}

} // namespace loopsmith
