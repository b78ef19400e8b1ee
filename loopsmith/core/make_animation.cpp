/*
 * Both entry points run the same two steps, PlanMake on the frames and options and then
 * AssembleAnimation with the finished plan, and differ only in the sink: a VectorSink over the
 * caller's vector, or an AtomicFile.
 */
#include "make_animation.h"

#include "animation_assembly.h"
#include "atomic_file.h"
#include "frame_message.h"

namespace loopsmith {

MakeResult BuildAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          std::vector<std::uint8_t>& out)
{
    out.clear();
    MakePlan plan;
    MakeResult result = PlanMake(frames, options, plan);
    if (result.ok) {
        VectorSink sink(out);
        result = AssembleAnimation(frames, options, plan, sink);
    }
    if (!result.ok) {
        out.clear();
    }
    return result;
}

MakeResult MakeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output)
{
    MakePlan plan;
    MakeResult result = PlanMake(frames, options, plan);
    // Planning comes before the output is opened, so a bad delay or index never gets as far as a
    // temporary file.
    if (!result.ok) {
        return result;
    }
    AtomicFile file;
    if (!file.open(output)) {
        return Failure(file.error());
    }
    result = AssembleAnimation(frames, options, plan, file);
    if (result.ok && !file.commit()) {
        return Failure(file.error());
    }
    return result; // on failure the temporary file goes with `file`
}

} // namespace loopsmith
