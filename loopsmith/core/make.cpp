#include "loopsmith/core/make.h"

#include "loopsmith/core/atomic_file.h"
#include "loopsmith/core/byte_sink.h"
#include "loopsmith/core/file_io.h"
#include "loopsmith/core/gif_layout.h"
#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/palette_mend.h"
#include "loopsmith/core/rounding.h"

namespace loopsmith {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::int16_t kLongestDelay = 32767;
constexpr std::uint8_t kTrailerBytes[] = {kTrailer};

// Every value Make reads from texts, checked before any file is touched.
struct MakePlan {
    std::vector<std::int16_t> delays;       // one per frame, 0 ... 32767
    std::optional<std::uint8_t> fixedIndex; // "特定色": the index every frame takes
};

// "frame 2 (/path/b.gif): <text>", the row counted from 1 for people.
std::string FrameMessage(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& text)
{
    return "frame " + std::to_string(row + 1) + " (" + frames[row].path + "): " + text;
}

// A failure naming the frame, with failedRow = row (counted from 0).
Status FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, ErrorCode code,
                    const std::string& cause)
{
    Status status = Failure(code, FrameMessage(frames, row, cause));
    status.failedRow = static_cast<int>(row);
    return status;
}

std::optional<std::int16_t> DelayOf(const std::string& text)
{
    const auto delay = RoundToInt16(LeadingNumberValue(text));
    if (!delay || *delay < 0 || *delay > kLongestDelay) {
        return std::nullopt;
    }
    return delay;
}

Result<MakePlan> PlanMake(const std::vector<FrameEntry>& frames, const MakeOptions& options)
{
    if (frames.size() < 2) {
        return FailureOf<MakePlan>(Failure(ErrorCode::TooFewFrames, "two or more frames are needed"));
    }
    Result<MakePlan> result;
    MakePlan& plan = result.value;
    if (options.indexText) {
        plan.fixedIndex = RoundToByte(LeadingNumberValue(*options.indexText));
        if (!plan.fixedIndex) {
            return FailureOf<MakePlan>(Failure(ErrorCode::BadIndex, "colour index \"" + *options.indexText +
                                                                        "\" is outside 0 to 255"));
        }
    }
    for (std::size_t row = 0; row < frames.size(); ++row) {
        const auto delay = DelayOf(frames[row].delayText);
        if (!delay) {
            return FailureOf<MakePlan>(
                FrameFailure(frames, row, ErrorCode::BadDelay,
                             "delay \"" + frames[row].delayText + "\" is outside 0 to 32767"));
        }
        plan.delays.push_back(*delay);
    }
    return result;
}

struct FirstTable {
    std::uint8_t screenFlags = 0;
    std::vector<std::uint8_t> table;
    GlobalTable view() const { return {screenFlags, table}; }
};

// A later frame whose global table differs from the first frame's takes its own as local tables.
bool WriteLaterBody(Bytes file, const GifLayout& layout, const FirstTable& first, ByteSink& sink)
{
    const GlobalTable own = {layout.screenFlags, GlobalTableOf(file, layout)};
    if (SameGlobalTable(first.view(), own)) {
        return sink.write(BodyOf(file, layout));
    }
    return WriteBodyWithOwnTable(BodyOf(file, layout), layout.images, own, sink);
}

// Control block and body of one frame; the first frame also gives the head and the looping block.
bool WriteFrame(Bytes file, const GifLayout& layout, const std::array<std::uint8_t, 8>& control,
                FirstTable& first, bool isFirst, ByteSink& sink)
{
    if (!isFirst) {
        return sink.write(control) && WriteLaterBody(file, layout, first, sink);
    }
    const Bytes table = GlobalTableOf(file, layout);
    first.screenFlags = layout.screenFlags;
    first.table.assign(table.begin(), table.end());
    return sink.write(file.first(layout.headEnd)) && sink.write(LoopingBlock()) && sink.write(control) &&
           sink.write(BodyOf(file, layout));
}

// Reads and splits each file in turn and writes it to `sink` at once, so that only one frame
// is held in memory. Stops at the first failure.
Status AssembleAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const MakePlan& plan, ByteSink& sink)
{
    FirstTable first;
    std::vector<std::string> warnings;
    std::vector<std::uint8_t> file; // one frame at a time, its storage reused
    for (std::size_t row = 0; row < frames.size(); ++row) {
        if (const Status read = ReadWholeFileInto(frames[row].path, file); !read.ok()) {
            return FrameFailure(frames, row, read.code, read.message);
        }
        const Result<GifLayout> split = ReadGifLayout(file);
        if (!split.ok()) {
            return FrameFailure(frames, row, split.code, split.message);
        }
        if (split.value.endsEarly) {
            warnings.push_back(
                FrameMessage(frames, row, "the file ends inside a block; copied as far as it goes"));
        }
        const std::uint8_t index = plan.fixedIndex.value_or(split.value.transparentIndex.value_or(0));
        const auto control = MakeControlBlock(plan.delays[row], index, options.transparent);
        if (!WriteFrame(file, split.value, control, first, row == 0, sink)) {
            return sink.lastFailure();
        }
    }
    if (!sink.write(kTrailerBytes)) {
        return sink.lastFailure();
    }
    Status done;
    done.warnings = std::move(warnings);
    return done;
}

} // namespace

std::array<std::uint8_t, 8> MakeControlBlock(std::int16_t delay, std::uint8_t index, bool transparent)
{
    const auto ticks = static_cast<std::uint16_t>(delay);
    // 0x09: disposal method 2 (restore to background) and the transparent-colour flag
    const std::uint8_t flags = transparent ? 0x09 : 0x00;
    return {0x21,
            0xF9,
            0x04,
            flags,
            static_cast<std::uint8_t>(ticks & 0xFF),
            static_cast<std::uint8_t>(ticks >> 8),
            transparent ? index : std::uint8_t{0},
            0x00};
}

const std::array<std::uint8_t, 19>& LoopingBlock()
{
    // application extension "NETSCAPE2.0", sub-block 1 with loop count 0 (for ever)
    static constexpr std::array<std::uint8_t, 19> kBlock = {0x21, 0xFF, 0x0B, 'N',  'E', 'T', 'S',
                                                            'C',  'A',  'P',  'E',  '2', '.', '0',
                                                            0x03, 0x01, 0x00, 0x00, 0x00};
    return kBlock;
}

Status BuildAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                      std::vector<std::uint8_t>& out)
{
    out.clear();
    const Result<MakePlan> plan = PlanMake(frames, options);
    if (!plan.ok()) {
        return plan;
    }
    VectorSink sink(out);
    Status status = AssembleAnimation(frames, options, plan.value, sink);
    if (!status.ok()) {
        out.clear();
    }
    return status;
}

Status MakeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                     const std::filesystem::path& output)
{
    const Result<MakePlan> plan = PlanMake(frames, options);
    if (!plan.ok()) {
        return plan;
    }
    AtomicFile file;
    if (Status opened = file.open(output); !opened.ok()) {
        return opened;
    }
    Status status = AssembleAnimation(frames, options, plan.value, file);
    if (!status.ok()) {
        return status; // the temporary file goes with `file`
    }
    if (Status committed = file.commit(); !committed.ok()) {
        return committed;
    }
    return status;
}

} // namespace loopsmith
