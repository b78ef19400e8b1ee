// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/make.h"

#include <algorithm>
#include <sys/resource.h>
#include <unordered_set>

#include "loopsmith/core/atomic_file.h"
#include "loopsmith/core/byte_sink.h"
#include "loopsmith/core/file_io.h"
#include "loopsmith/core/gif_layout.h"
#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/palette_mend.h"
#include "loopsmith/core/recorded_output.h"
#include "loopsmith/core/rounding.h"
#include "loopsmith/core/screen_edges.h"

namespace loopsmith {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::int16_t kLongestDelay = 32767;
constexpr std::uint8_t kTrailerBytes[] = {kTrailer};

// Every value Make reads from texts, checked before any file is touched.
struct MakePlan {
    std::vector<std::int16_t> delays; // one per frame, 0 ... 32767
};

// "frame 2 (/path/b.gif): <text>", the row counted from 1 for people.
std::string FrameMessage(const std::vector<FrameEntry>& frames, std::size_t row, const std::string& text)
{
    return "frame " + std::to_string(row + 1) + " (" + frames[row].path + "): " + text;
}

// Make's status carrying `status`, about no frame in particular.
MakeStatus AboutNoFrame(Status status)
{
    MakeStatus made;
    static_cast<Status&>(made) = std::move(status);
    return made;
}

// A failure naming the frame, with failedRow = row (counted from 0).
MakeStatus FrameFailure(const std::vector<FrameEntry>& frames, std::size_t row, ErrorCode code,
                        const std::string& cause)
{
    MakeStatus status = AboutNoFrame(Failure(code, FrameMessage(frames, row, cause)));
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

// Reads every delay and the index text into `plan`; a failure about a delay names its frame.
MakeStatus PlanMake(const std::vector<FrameEntry>& frames, const MakeOptions& options, MakePlan& plan)
{
    if (frames.size() < 2) {
        return AboutNoFrame(Failure(ErrorCode::TooFewFrames, "two or more frames are needed"));
    }
    if (!options.transparency.ok()) {
        return AboutNoFrame(options.transparency);
    }
    for (std::size_t row = 0; row < frames.size(); ++row) {
        const auto delay = DelayOf(frames[row].delayText);
        if (!delay) {
            return FrameFailure(frames, row, ErrorCode::BadDelay,
                                "delay \"" + frames[row].delayText + "\" is outside 0 to 32767");
        }
        plan.delays.push_back(*delay);
    }
    return {};
}

struct FirstTable {
    std::uint8_t screenFlags = 0;
    std::vector<std::uint8_t> table; // as the first file has it, before any padding
    // The background colour index (byte 11 of the head), which every colour table is made to
    // hold; it means nothing, and nothing is padded, when the first file has no global table.
    std::optional<std::uint8_t> background;
    GlobalTable view() const { return {screenFlags, table}; }
};

// The packed byte of the logical screen descriptor (global table flag and size) and the
// background colour index: bytes 10 and 11 of the head.
constexpr std::size_t kScreenFlagsAt = 10;
constexpr std::size_t kBackgroundAt = 11;

// A later frame whose global table differs from the first frame's takes its own as local tables;
// every local table is padded to hold the background index.
bool WriteLaterBody(Bytes file, const GifLayout& layout, const FirstTable& first, ByteSink& sink)
{
    const GlobalTable own = {layout.screenFlags, GlobalTableOf(file, layout)};
    const GlobalTable inserted = SameGlobalTable(first.view(), own) ? GlobalTable{} : own;
    return WriteBodyWithOwnTable(BodyOf(file, layout), layout.images, inserted, first.background, sink);
}

// The first file's head as the output carries it: the screen size given in place of its own when
// there is one; its global table padded with black to hold the background index; its own
// looping blocks left out, so that the output's, which loops for ever, is the only one. A head
// that needs none of these is written as it is.
std::vector<std::uint8_t> OutputHead(Bytes file, const GifLayout& layout,
                                     const std::optional<ScreenBytes>& screen, const FirstTable& first)
{
    const std::size_t tableEnd = kHeaderSize + layout.globalTableBytes;
    std::vector<std::uint8_t> head(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    if (screen) {
        std::copy(screen->begin(), screen->end(), head.begin() + kScreenSizeAt);
    }
    if (first.background) {
        const std::uint8_t flags = layout.screenFlags;
        head[kScreenFlagsAt] = static_cast<std::uint8_t>((flags & ~kColorTableSizeBits) |
                                                         SizeBitsHolding(flags, *first.background));
        head.resize(kHeaderSize + ColorTableBytes(head[kScreenFlagsAt]), 0x00);
    }
    std::size_t from = tableEnd;
    for (const ByteRange& block : layout.headLoopingBlocks) {
        head.insert(head.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
                    file.begin() + static_cast<std::ptrdiff_t>(block.begin));
        from = block.end;
    }
    head.insert(head.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
                file.begin() + static_cast<std::ptrdiff_t>(layout.headEnd));
    return head;
}

// Control block and body of a frame after the first.
bool WriteLaterFrame(Bytes file, const GifLayout& layout, const std::array<std::uint8_t, 8>& control,
                     const FirstTable& first, ByteSink& sink)
{
    return sink.write(control) && WriteLaterBody(file, layout, first, sink) && sink.write(layout.closing);
}

// The first frame's global table, which the later frames are compared against.
FirstTable FirstTableOf(Bytes file, const GifLayout& layout)
{
    const Bytes table = GlobalTableOf(file, layout);
    FirstTable first;
    first.screenFlags = layout.screenFlags;
    first.table.assign(table.begin(), table.end());
    if ((layout.screenFlags & kColorTableFlag) != 0) {
        first.background = file[kBackgroundAt];
    }
    return first;
}

// The first frame: the output's head and the looping block, then its control block and body.
bool WriteFirstFrame(Bytes file, const GifLayout& layout, const std::array<std::uint8_t, 8>& control,
                     const FirstTable& first, const std::optional<ScreenBytes>& screen, ByteSink& sink)
{
    return sink.write(OutputHead(file, layout, screen, first)) && sink.write(LoopingBlock()) &&
           sink.write(control) &&
           WriteBodyWithOwnTable(BodyOf(file, layout), layout.images, GlobalTable{}, first.background,
                                 sink) &&
           sink.write(layout.closing);
}

// What the file itself declares: its flag and index, or disposal 2 alone.
std::array<std::uint8_t, 8> DeclaredControlBlock(std::int16_t delay, const GifLayout& layout)
{
    if (layout.transparentFlag) {
        return MakeControlBlock(delay, layout.transparentIndex.value_or(0), true);
    }
    auto block = MakeControlBlock(delay, 0, false);
    block[3] = 0x08; // disposal method 2 (restore to background), no transparent colour
    return block;
}

std::array<std::uint8_t, 8> ControlBlockOf(const MakeOptions& options, const MakePlan& plan, std::size_t row,
                                           const GifLayout& layout)
{
    const Transparency& transparency = options.transparency.value;
    switch (transparency.rule) {
    case TransparencyRule::None: return MakeControlBlock(plan.delays[row], 0, false);
    case TransparencyRule::AsDeclared: return DeclaredControlBlock(plan.delays[row], layout);
    case TransparencyRule::EachIndex:
        return MakeControlBlock(plan.delays[row], layout.transparentIndex.value_or(0), true);
    case TransparencyRule::ChosenIndex: return MakeControlBlock(plan.delays[row], transparency.index, true);
    }
    return MakeControlBlock(plan.delays[row], 0, false);
}

// A failure to read row `row`'s file, "frame 3: cannot read /x/c.gif: ...": the reading's
// message names the file already.
MakeStatus FrameReadFailure(std::size_t row, Status status)
{
    status.message = "frame " + std::to_string(row + 1) + ": " + status.message;
    MakeStatus failed = AboutNoFrame(std::move(status));
    failed.failedRow = static_cast<int>(row);
    return failed;
}

// What a first pass gives the writing of its output: the recorded output, the regular files it
// copies from, by row, and the first frame's table.
struct Recording {
    RecordedOutput output;
    std::vector<ReadSource> sources;
    FirstTable first;
};

// Reads and splits one frame's file into `file` and `layout`, and says in `kind` what kind of
// file it read. With `source` given, a regular file's stamp goes there, and its descriptor too
// when `keepOpen`. A failure names the frame.
MakeStatus ReadFrame(const std::vector<FrameEntry>& frames, std::size_t row, FileBytes& file,
                     GifLayout& layout, FileKind& kind, ReadSource* source = nullptr, bool keepOpen = false)
{
    ReadSource unused;
    // the signature first, and then no more than the blocks up to the trailer: neither a large
    // file that is no GIF nor whatever follows a GIF's trailer is read into memory
    const auto enough = [](std::span<const std::uint8_t> start) { return !GifLayoutNeedsMore(start); };
    Result<FileKind> read =
        ReadFileStartInto(frames[row].path, file, source != nullptr ? *source : unused, keepOpen, enough);
    if (!read.ok()) {
        return FrameReadFailure(row, std::move(read));
    }
    kind = read.value;
    Result<GifLayout> split = ReadGifLayout(file);
    if (!split.ok()) {
        return FrameFailure(frames, row, split.code, split.message);
    }
    layout = std::move(split.value);
    return {};
}

// With transparency off, the images after a file's first one lose their own transparent colour
// too: bit 0 of the packed byte of every control extension before its last image is cleared.
// True when there was any such extension.
bool ClearLaterTransparency(FileBytes& file, const GifLayout& layout)
{
    bool cleared = false;
    for (const std::size_t control : layout.bodyControls) {
        if (control < layout.images.back()) {
            file[layout.bodyBegin + control + 3] &= static_cast<std::uint8_t>(~0x01);
            cleared = true;
        }
    }
    return cleared;
}

// A loop count inside a file's body (an animation's own, after its first image) would give the
// output a second one, which some decoders obey: the blocks are taken out of `file` and the
// layout's offsets follow.
void DropBodyLoopingBlocks(FileBytes& file, GifLayout& layout)
{
    for (auto block = layout.bodyLoopingBlocks.rbegin(); block != layout.bodyLoopingBlocks.rend(); ++block) {
        const std::size_t length = block->end - block->begin;
        const auto at = file.begin() + static_cast<std::ptrdiff_t>(layout.bodyBegin + block->begin);
        file.erase(at, at + static_cast<std::ptrdiff_t>(length));
        layout.bodyEnd -= length;
        for (std::size_t& image : layout.images) {
            image -= image >= block->end ? length : 0;
        }
        for (std::size_t& control : layout.bodyControls) {
            control -= control >= block->end ? length : 0;
        }
    }
    layout.bodyLoopingBlocks.clear();
}

// Takes out of `file` what the output must not carry: the looping blocks of its body and, when
// `opaque`, the transparent colours of its later images. True when `file` may have changed.
bool MendFrame(FileBytes& file, GifLayout& layout, bool opaque)
{
    const bool looping = !layout.bodyLoopingBlocks.empty();
    DropBodyLoopingBlocks(file, layout);
    const bool cleared = opaque && ClearLaterTransparency(file, layout);
    return looping || cleared;
}

// One mended frame: the first with the output's head, carrying `screen` when given, and the
// looping block before its control block and body; a later one its control block and body.
bool WriteFrame(std::size_t row, Bytes file, const GifLayout& layout,
                const std::array<std::uint8_t, 8>& control, const FirstTable& first,
                const std::optional<ScreenBytes>& screen, ByteSink& sink)
{
    return row == 0 ? WriteFirstFrame(file, layout, control, first, screen, sink)
                    : WriteLaterFrame(file, layout, control, first, sink);
}

// How many frame files a first pass keeps open for the writing after it: half of what this
// process may open, the rest left to the program and its libraries.
std::size_t DescriptorsToKeep()
{
    constexpr rlim_t kMost = 1 << 16;
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(limit.rlim_cur, kMost) / 2);
}

// Row `row` of a first pass into `recording`, read and mended: a regular file that Make changed
// is read again when the output is written; of any other, the bytes written from its buffer are
// noted as runs of the file, or kept when the file cannot be read again (a pipe, a FIFO).
// False when the row is not to be written now.
bool RecordRow(Recording& recording, std::size_t row, Bytes file, FileKind kind, bool mended)
{
    if (kind == FileKind::Regular && mended) {
        recording.output.rewriteRow(row);
        recording.sources[row].fd.reset(); // read again by name
        return false;
    }
    recording.output.beginRow(row, kind == FileKind::Regular ? file : Bytes{});
    return true;
}

// The warnings about one frame's file, in `warnings`; `named` holds the files already said to
// hold several images, each named once.
void WarnAboutFrame(const std::vector<FrameEntry>& frames, std::size_t row, const MakeOptions& options,
                    const MakePlan& plan, const GifLayout& layout, std::vector<std::string>& warnings,
                    std::unordered_set<std::string>& named)
{
    if (layout.images.size() > 1 && named.insert(frames[row].path).second) {
        warnings.push_back(frames[row].path + ": " + std::to_string(layout.images.size()) +
                           " images; only the first takes this frame's delay and transparency");
    }
    if (layout.endsEarly) {
        warnings.push_back(
            FrameMessage(frames, row,
                         "the file is cut short inside a block; kept as far as it goes, a cut "
                         "image completed with colour index 0 for the pixels it lacks, so that "
                         "it and the frames after it show"));
    }
    if (options.warnShortDelays && plan.delays[row] <= 1) {
        warnings.push_back(FrameMessage(frames, row,
                                        "delay " + std::to_string(plan.delays[row]) +
                                            ": browsers play a delay of 0 or 1 as 10 hundredths; "
                                            "written as given"));
    }
}

// Reads and splits each file in turn and writes it to `sink` at once, so that only one frame
// is held in memory. Stops at the first failure. The screen every image needs is left in
// `grown` (nothing when the first file's holds them all). With `recording` given, `sink` is its
// output, and the rows go there as RecordRow says, their files' descriptors kept in its sources
// as far as DescriptorsToKeep allows.
MakeStatus AssembleAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             const MakePlan& plan, ByteSink& sink, Recording* recording,
                             std::optional<ScreenBytes>& grown)
{
    const bool opaque = options.transparency.value.rule == TransparencyRule::None;
    const std::size_t keep = recording != nullptr ? DescriptorsToKeep() : 0;
    FirstTable first;
    ScreenSize firstScreen;
    ScreenSize edges;
    std::vector<std::string> warnings;
    std::unordered_set<std::string> named;
    FileBytes file; // one frame at a time, its storage reused
    GifLayout layout;
    for (std::size_t row = 0; row < frames.size(); ++row) {
        FileKind kind = FileKind::Regular;
        ReadSource* source = recording != nullptr ? &recording->sources[row] : nullptr;
        if (MakeStatus read = ReadFrame(frames, row, file, layout, kind, source, row < keep); !read.ok()) {
            return read;
        }
        WarnAboutFrame(frames, row, options, plan, layout, warnings, named);
        const bool mended = MendFrame(file, layout, opaque);
        if (row == 0) {
            firstScreen = ScreenOf(file);
            first = FirstTableOf(file, layout);
        }
        GrowToImages(file, layout, edges);
        if (recording != nullptr && !RecordRow(*recording, row, file, kind, mended)) {
            continue;
        }
        const auto control = ControlBlockOf(options, plan, row, layout);
        if (!WriteFrame(row, file, layout, control, first, std::nullopt, sink)) {
            return AboutNoFrame(sink.lastFailure());
        }
    }
    if (!sink.write(kTrailerBytes)) {
        return AboutNoFrame(sink.lastFailure());
    }
    grown = GrownScreen(firstScreen, edges);
    if (recording != nullptr) {
        recording->first = std::move(first);
    }
    MakeStatus done;
    done.warnings = std::move(warnings);
    return done;
}

// Writes into `out` what a first pass recorded: kept bytes as they are, runs copied from their
// files (see ReopenUnchanged; a file cut short since fails as changed), and rewritten rows read,
// split and written again, the first of them with the output's head carrying `screen` when given.
MakeStatus WriteRecording(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          const MakePlan& plan, const std::optional<ScreenBytes>& screen,
                          Recording& recording, AtomicFile& out)
{
    const bool opaque = options.transparency.value.rule == TransparencyRule::None;
    FileDescriptor source; // the file runs are copied from, one row at a time
    std::size_t sourceRow = frames.size();
    FileBytes file;
    GifLayout layout;
    for (const RecordedOutput::Piece& piece : recording.output.pieces()) {
        bool written = true;
        if (piece.kind == RecordedOutput::PieceKind::Kept) {
            written = out.write(recording.output.bytesOf(piece));
        } else if (piece.kind == RecordedOutput::PieceKind::FileRun) {
            if (piece.row != sourceRow) {
                Result<FileDescriptor> opened =
                    ReopenUnchanged(frames[piece.row].path, recording.sources[piece.row]);
                if (!opened.ok()) {
                    return FrameReadFailure(piece.row, std::move(opened));
                }
                source = std::move(opened.value);
                sourceRow = piece.row;
            }
            written = out.writeFrom(source.get(), piece.offset, piece.length);
            if (!written && HoldsFewerThan(source, piece.offset + piece.length)) {
                return FrameReadFailure(
                    piece.row, Failure(ErrorCode::CannotRead, "cannot read " + frames[piece.row].path +
                                                                  ": it changed after it was read"));
            }
        } else {
            FileKind kind = FileKind::Regular;
            if (MakeStatus read = ReadFrame(frames, piece.row, file, layout, kind); !read.ok()) {
                return read;
            }
            MendFrame(file, layout, opaque);
            const auto control = ControlBlockOf(options, plan, piece.row, layout);
            written = WriteFrame(piece.row, file, layout, control, recording.first, screen, out);
        }
        if (!written) {
            return AboutNoFrame(out.lastFailure());
        }
    }
    return {};
}

// Into an output that cannot be written over: the whole animation recorded first, so that a
// file that cannot be read or split writes nothing, then written out.
MakeStatus AssembleDirect(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          const MakePlan& plan, AtomicFile& file)
{
    Recording recording;
    recording.sources.resize(frames.size());
    std::optional<ScreenBytes> grown;
    MakeStatus status = AssembleAnimation(frames, options, plan, recording.output, &recording, grown);
    if (!status.ok()) {
        return status;
    }
    // the head is kept, unless the first row is written again, then with the screen itself
    const bool headKept = recording.output.pieces().front().kind != RecordedOutput::PieceKind::Rewrite;
    if (grown && headKept && !recording.output.patch(kScreenSizeAt, *grown)) {
        return AboutNoFrame(Failure(ErrorCode::CannotWrite, "cannot write the screen size into the head"));
    }
    if (MakeStatus written = WriteRecording(frames, options, plan, grown, recording, file); !written.ok()) {
        return written;
    }
    if (Status committed = file.commit(); !committed.ok()) {
        return AboutNoFrame(std::move(committed));
    }
    return status;
}

} // namespace

Result<Transparency> ChooseTransparency(TransparencyRule rule, const std::optional<std::string>& indexText,
                                        const std::string& box)
{
    Result<Transparency> chosen;
    chosen.value.rule = rule;
    if (!indexText) {
        return chosen;
    }
    const std::optional<std::uint8_t> index =
        BeginsWithNumber(*indexText) ? RoundToByte(LeadingNumberValue(*indexText)) : std::nullopt;
    if (!index) {
        return FailureOf<Transparency>(Failure(
            ErrorCode::BadIndex, box + " \"" + *indexText + "\" is not a whole number from 0 to 255"));
    }
    chosen.value.index = rule == TransparencyRule::ChosenIndex ? *index : std::uint8_t{0};
    return chosen;
}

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

MakeStatus BuildAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          std::vector<std::uint8_t>& out)
{
    out.clear();
    MakePlan plan;
    if (MakeStatus planned = PlanMake(frames, options, plan); !planned.ok()) {
        return planned;
    }
    VectorSink sink(out);
    std::optional<ScreenBytes> grown;
    MakeStatus status = AssembleAnimation(frames, options, plan, sink, nullptr, grown);
    if (!status.ok()) {
        out.clear();
    } else if (grown) {
        std::copy(grown->begin(), grown->end(), out.begin() + kScreenSizeAt);
    }
    return status;
}

MakeStatus MakeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output)
{
    MakePlan plan;
    if (MakeStatus planned = PlanMake(frames, options, plan); !planned.ok()) {
        return planned;
    }
    AtomicFile file;
    if (Status opened = file.open(output); !opened.ok()) {
        return AboutNoFrame(std::move(opened));
    }
    if (!file.canPatch()) {
        return AssembleDirect(frames, options, plan, file);
    }
    std::optional<ScreenBytes> grown;
    MakeStatus status = AssembleAnimation(frames, options, plan, file, nullptr, grown);
    if (!status.ok()) {
        return status; // the temporary file goes with `file`
    }
    if (grown && !file.patch(kScreenSizeAt, *grown)) {
        return AboutNoFrame(file.lastFailure());
    }
    if (Status committed = file.commit(); !committed.ok()) {
        return AboutNoFrame(std::move(committed));
    }
    return status;
}

MakeStatus MakeAnimationInto(const std::vector<FrameEntry>& frames, const MakeOptions& options, int fd,
                             const std::string& name)
{
    MakePlan plan;
    if (MakeStatus planned = PlanMake(frames, options, plan); !planned.ok()) {
        return planned;
    }
    AtomicFile file;
    if (Status opened = file.openStream(fd, name); !opened.ok()) {
        return AboutNoFrame(std::move(opened));
    }
    return AssembleDirect(frames, options, plan, file);
}

} // namespace loopsmith
