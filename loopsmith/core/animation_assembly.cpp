/*
 * Joins GIF files into one animation by copying their blocks rather than decoding pixels. The
 * first frame supplies the head, and its global colour table is kept for comparison with each
 * later frame's. A later body goes out unchanged when the tables match and is otherwise rewritten
 * to carry its own. Frames must be written in row order, since row 0 fills the state the others
 * read. Bytes already in the sink are not taken back here when a later frame fails.
 */
#include "animation_assembly.h"

#include "file_io.h"
#include "frame_message.h"
#include "gif_layout.h"
#include "palette_mend.h"

namespace loopsmith {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kTrailerBytes[] = {kTrailer};

// Owns a copy of the table, because the buffer it came from is overwritten by the next file;
// view() is valid only while this object lives unchanged.
struct FirstTable {
    std::uint8_t screenFlags = 0;
    std::vector<std::uint8_t> table;
    GlobalTable view() const { return {screenFlags, table}; }
};

GlobalTable GlobalTableOf(Bytes file, const GifLayout& layout)
{
    return {layout.screenFlags, file.subspan(kHeaderSize, layout.globalTableBytes)};
}

bool WriteLaterBody(Bytes file, const GifLayout& layout, const FirstTable& first, ByteSink& sink)
{
    const Bytes body = file.subspan(layout.bodyBegin, layout.bodyEnd - layout.bodyBegin);
    const GlobalTable own = GlobalTableOf(file, layout);
    if (SameGlobalTable(first.view(), own)) {
        return sink.write(body);
    }
    std::vector<std::size_t> offsets;
    offsets.reserve(layout.images.size());
    for (const std::size_t image : layout.images) {
        // Layout offsets count from the start of the file, but the body is passed alone: an image
        // at 820 in a body beginning at 800 becomes 20.
        offsets.push_back(image - layout.bodyBegin);
    }
    return WriteBodyWithOwnTable(body, offsets, own, sink);
}

// Control block and body of one frame; the first frame also gives the head and the looping block.
bool WriteFrame(Bytes file, const GifLayout& layout, const std::array<std::uint8_t, 8>& control,
                FirstTable& first, bool isFirst, ByteSink& sink)
{
    if (!isFirst) {
        return sink.write(control) && WriteLaterBody(file, layout, first, sink);
    }
    const GlobalTable own = GlobalTableOf(file, layout);
    first.screenFlags = own.screenFlags;
    first.table.assign(own.table.begin(), own.table.end());
    return sink.write(file.first(layout.headEnd)) && sink.write(LoopingBlock()) && sink.write(control) &&
           sink.write(file.subspan(layout.bodyBegin, layout.bodyEnd - layout.bodyBegin));
}

MakeResult WriteFailure(const ByteSink& sink)
{
    return Failure(sink.failure());
}

} // namespace

MakeResult AssembleAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             const MakePlan& plan, ByteSink& sink)
{
    FirstTable first;
    std::vector<std::string> warnings;
    std::vector<std::uint8_t> file; // one frame at a time, its storage reused
    for (std::size_t row = 0; row < frames.size(); ++row) {
        std::string readError;
        if (!ReadWholeFileInto(frames[row].path, file, readError)) {
            return FrameFailure(frames, row, "cannot read the file: " + readError);
        }
        const GifLayoutResult split = ReadGifLayout(file);
        if (split.error != GifPartsError::None) {
            return FrameFailure(frames, row, describe(split.error));
        }
        if (split.layout.endsEarly) {
            warnings.push_back(
                FrameMessage(frames, row, "the file ends inside a block; copied as far as it goes"));
        }
        // The plan's index wins, then the file's own transparent index, then 0: with no fixed
        // index and a file that names 7, the frame takes 7.
        const std::uint8_t index = plan.fixedIndex.value_or(split.layout.transparentIndex.value_or(0));
        // plan.delays is indexed unchecked, so the plan must hold a delay for every row of these
        // frames.
        const auto control = MakeControlBlock(plan.delays[row], index, options.transparent);
        if (!WriteFrame(file, split.layout, control, first, row == 0, sink)) {
            return WriteFailure(sink);
        }
    }
    if (!sink.write(kTrailerBytes)) {
        return WriteFailure(sink);
    }
    MakeResult result = Success();
    result.warnings = std::move(warnings);
    return result;
}

} // namespace loopsmith
