#pragma once
// The one assembly of Make, shared by the in-memory and the streamed output: the first file's
// head, the looping block, then per frame a control block and its body, then the trailer.
#include "byte_sink.h"
#include "make_animation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace loopsmith {

// Every value Make reads from texts, checked before any file is touched.
struct MakePlan {
    std::vector<std::int16_t> delays;       // one per frame, 0 ... 32767
    std::optional<std::uint8_t> fixedIndex; // "特定色": the index every frame takes
};

// Fewer than 2 frames, a delay outside 0 ... 32767 or an index text outside 0 ... 255 fail.
MakeResult PlanMake(const std::vector<FrameEntry>& frames, const MakeOptions& options, MakePlan& plan);

// Reads and splits each file in turn and writes it to `sink` at once, so that only one frame
// is held in memory. Stops at the first failure.
MakeResult AssembleAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             const MakePlan& plan, ByteSink& sink);

} // namespace loopsmith
