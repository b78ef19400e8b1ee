// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/gif_optimizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <numeric>
#include <sched.h>
#include <system_error>
#include <thread>

#include "loopsmith/core/make.h"
#include "loopsmith/encode/frame_plan.h"
#include "loopsmith/encode/image_search.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> OptimizeFailure(const std::string& cause)
{
    return FailureOf<Bytes>(Failure(ErrorCode::CannotWrite, "cannot optimise the GIF: " + cause));
}

// Counts the colours of the first `count` of `frames` (`width` pixels a row), stopping (false) at
// the 257th. A frame after the first adds the colours of the rows it changes: the others were
// counted with the frames before, and its images draw only what changes.
bool CountColors(const std::vector<Composite>& frames, std::size_t count, int width, ColorTable& seen,
                 std::vector<std::size_t>& counts)
{
    const auto rowWidth = static_cast<std::size_t>(std::max(width, 1));
    for (std::size_t f = 0; f < count; ++f) {
        const std::vector<Argb>& pixels = frames[f].pixels;
        Argb last = kTransparent;
        int lastIndex = -1;
        for (std::size_t row = 0; row < pixels.size(); row += rowWidth) {
            const std::size_t end = std::min(pixels.size(), row + rowWidth);
            if (f > 0 && std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(row),
                                    pixels.begin() + static_cast<std::ptrdiff_t>(end),
                                    frames[f - 1].pixels.begin() + static_cast<std::ptrdiff_t>(row))) {
                continue;
            }
            for (std::size_t i = row; i < end; ++i) {
                const Argb pixel = pixels[i];
                if (pixel == kTransparent) {
                    continue;
                }
                if (pixel != last) {
                    lastIndex = seen.indexOf(pixel);
                    if (lastIndex < 0) {
                        if (!seen.add(pixel)) {
                            return false;
                        }
                        lastIndex = seen.size() - 1;
                        counts.push_back(0);
                    }
                    last = pixel;
                }
                ++counts[static_cast<std::size_t>(lastIndex)];
            }
        }
    }
    return true;
}

// The colours of every frame when they fit one table, else those of the first frame; the most
// used first, so that images of a few common colours need small codes. An image takes for its
// transparent colour an entry it does not draw.
ColorTable GlobalTableFor(const Composites& composites)
{
    ColorTable seen;
    std::vector<std::size_t> counts;
    if (!CountColors(composites.frames, composites.frames.size(), composites.width, seen, counts)) {
        seen = ColorTable();
        counts.clear();
        CountColors(composites.frames, 1, composites.width, seen, counts);
    }
    std::vector<int> order(counts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    ColorTable table;
    for (const int index : order) {
        table.add(seen.colorAt(index));
    }
    return table;
}

// The first `entries` colours of `table`.
ColorTable Truncated(const ColorTable& table, int entries)
{
    ColorTable out;
    for (int index = 0; index < std::min(entries, table.size()); ++index) {
        out.add(table.colorAt(index));
    }
    return out;
}

// One frame of the output: what it draws and how, once searched.
struct OutputFrame {
    FramePlan plan;
    std::optional<EncodedImage> image;
};

// One way of drawing a frame: over the canvas a disposal leaves, and its encoding.
struct Candidate {
    Disposal disposal = Disposal::Keep;
    const std::vector<Argb>* canvas = nullptr; // the frame shown before, or the canvas it was drawn on
    std::vector<Argb> cleared;                 // that frame's box cleared, for disposal 2
    std::optional<FramePlan> plan;
    std::optional<EncodedImage> image;
    bool measured = false;
};

// Starts `work` on a thread of its own in `pool`; false, with nothing started, when the system
// gives no more threads, so that the caller does the work itself.
template <typename Work>
bool StartThread(std::vector<std::thread>& pool, const Work& work)
{
    try {
        pool.emplace_back(work);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// Encodes the candidates that are to be measured, side by side when their images are large
// enough to pay for a thread.
void MeasureCandidates(std::vector<Candidate>& candidates, const ColorTable& global, SearchDepth depth,
                       std::vector<LzwEncoder>& encoders)
{
    constexpr std::size_t kPixelsForThread = 1 << 13;
    std::vector<std::thread> pool;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        Candidate& candidate = candidates[c];
        if (!candidate.measured) {
            continue;
        }
        const auto work = [&candidate, &global, depth, &encoder = encoders[c]] {
            candidate.image = EncodeImage(*candidate.plan, global, depth, encoder);
        };
        if (c > 0 && candidate.plan->colors.size() >= kPixelsForThread && StartThread(pool, work)) {
            continue;
        }
        work();
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// The ways of drawing frame `k` of `composites` after `out`, `before` the canvas the last of them
// was drawn on, each measured by a quick encoding (at SearchDepth::Quick only those that leave a
// smaller box to draw, deeper every one); the smallest, or nothing when none can draw the frame.
// With `imagesNeeded` false a way that has no other to be weighed against is not encoded.
Candidate* ChooseDrawing(const Composites& composites, std::size_t k, const std::vector<OutputFrame>& out,
                         const std::vector<Argb>& before, const ColorTable& global, SearchDepth depth,
                         bool imagesNeeded, std::vector<LzwEncoder>& encoders,
                         std::vector<Candidate>& candidates)
{
    const int width = composites.width;
    const int height = composites.height;
    const std::vector<Argb>& frame = composites.frames[k].pixels;
    candidates.clear();
    candidates.reserve(3);
    if (k == 0) {
        candidates.push_back({Disposal::Keep, &before, {}, {}, {}, false});
    } else {
        const std::vector<Argb>& shown = composites.frames[k - 1].pixels;
        candidates.push_back({Disposal::Keep, &shown, {}, {}, {}, false});
        candidates.back().plan = PlanFrame(shown, frame, width, height);
        // Where the frame can be drawn over the one before, clearing that one's box leaves no
        // smaller box to draw (every pixel the frame shows there must be drawn again): a quick
        // search does not weigh it.
        if (depth != SearchDepth::Quick || !candidates.back().plan) {
            candidates.push_back(
                {Disposal::Background, nullptr, Cleared(shown, width, out.back().plan.box), {}, {}, false});
            candidates.back().canvas = &candidates.back().cleared;
        }
        candidates.push_back({Disposal::Previous, &before, {}, {}, {}, false});
    }
    // a quick search measures another disposal only where it leaves a smaller box to draw
    // than the first that can draw the frame
    const FramePlan* first = nullptr;
    for (Candidate& candidate : candidates) {
        if (k == 0 || candidate.disposal != Disposal::Keep) {
            candidate.plan = PlanFrame(*candidate.canvas, frame, width, height);
        }
        candidate.measured = candidate.plan && (depth != SearchDepth::Quick || first == nullptr ||
                                                candidate.plan->colors.size() < first->colors.size());
        if (candidate.plan && first == nullptr) {
            first = &*candidate.plan;
        }
    }
    const auto measured =
        std::count_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.measured; });
    if (imagesNeeded || measured > 1) {
        MeasureCandidates(candidates, global, SearchDepth::Quick, encoders);
    }
    Candidate* best = nullptr;
    std::size_t bestCost = 0;
    for (Candidate& candidate : candidates) {
        if (!candidate.measured || (depth == SearchDepth::Quick && best &&
                                    candidate.plan->colors.size() >= best->plan->colors.size())) {
            continue;
        }
        const std::size_t cost = candidate.image ? candidate.image->cost() : SIZE_MAX;
        if (best == nullptr || cost < bestCost) {
            best = &candidate;
            bestCost = cost;
        }
    }
    return best;
}

// The plan of each frame, with the disposal of the frame before it that makes it smallest, the
// disposals weighed as ChooseDrawing weighs them at `depth`; with `imagesNeeded` false a frame that had only
// one way to be drawn is left without its image, for a further search to encode.
Result<std::vector<OutputFrame>> PlanFrames(const Composites& composites, const ColorTable& global,
                                            SearchDepth depth, bool imagesNeeded,
                                            std::vector<LzwEncoder>& encoders)
{
    const int width = composites.width;
    const int height = composites.height;
    Result<std::vector<OutputFrame>> result;
    std::vector<OutputFrame>& out = result.value;
    std::vector<Argb> before(static_cast<std::size_t>(width) * height,
                             kTransparent); // before the last frame drew
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        const std::vector<Argb>& frame = composites.frames[k].pixels;
        Candidate* best =
            ChooseDrawing(composites, k, out, before, global, depth, imagesNeeded, encoders, candidates);
        if (best == nullptr && k > 0) {
            // the frame leaves transparent what the frame before showed outside that frame's box
            // (its image drew less than the input's did): the frame before takes those pixels into
            // its box, to be cleared with it
            const std::vector<Argb>& shown = composites.frames[k - 1].pixels;
            const std::optional<Box> covering = ClearedBetween(shown, frame, width, height);
            std::optional<FramePlan> wider =
                covering ? PlanFrame(before, shown, width, height, covering) : std::nullopt;
            std::optional<EncodedImage> image =
                wider ? EncodeImage(*wider, global, depth, encoders[0]) : std::nullopt;
            if (image) {
                wider->delay = out.back().plan.delay;
                out.back() = {std::move(*wider), std::move(image)};
                best = ChooseDrawing(composites, k, out, before, global, depth, imagesNeeded, encoders,
                                     candidates);
            }
        }
        if (best == nullptr) {
            return FailureOf<std::vector<OutputFrame>>(
                Failure(ErrorCode::CannotWrite, "frame " + std::to_string(k + 1) + " cannot be drawn"));
        }
        if (k > 0) {
            out.back().plan.disposal = best->disposal;
        }
        best->plan->delay = composites.frames[k].delay;
        out.push_back({std::move(*best->plan), std::move(best->image)});
        // the canvas the next frame is drawn on, unless the chosen one restores it as it is
        if (best->disposal == Disposal::Background) {
            before = std::move(best->cleared);
        } else if (best->disposal == Disposal::Keep && k > 0) {
            before = composites.frames[k - 1].pixels;
        }
    }
    return result;
}

// The global table's colours again, in the order the frames need them: the images of fewest
// colours (the larger first among equals) take the lowest indices, so that they need the
// shortest codes; colours no image draws keep their order after them.
ColorTable ReorderedForFrames(const ColorTable& global, const std::vector<OutputFrame>& frames)
{
    std::vector<std::vector<int>> used(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        std::array<bool, ColorTable::kMostEntries> seen{};
        Argb last = kTransparent;
        for (const Argb color : frames[k].plan.colors) {
            if (color == kTransparent || color == last) {
                continue;
            }
            last = color;
            const int index = global.indexOf(color);
            if (index >= 0 && !seen[static_cast<std::size_t>(index)]) {
                seen[static_cast<std::size_t>(index)] = true;
                used[k].push_back(index);
            }
        }
    }
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (used[a].size() != used[b].size()) {
            return used[a].size() < used[b].size();
        }
        return frames[a].plan.colors.size() > frames[b].plan.colors.size();
    });
    ColorTable table;
    for (const std::size_t k : order) {
        for (const int index : used[k]) {
            table.add(global.colorAt(index));
        }
    }
    for (int index = 0; index < global.size(); ++index) {
        table.add(global.colorAt(index));
    }
    return table;
}

// The processors this process may run on (as taskset or a container leaves it), at least 1.
unsigned UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs work(0, encoder) ... work(count - 1, encoder) side by side, a thread for every
// kPixelsPerThread of `pixels` as far as there are `encoders`, each thread with one of them, so
// that their tables are allocated once for the whole search.
template <typename Work>
void InParallel(std::size_t count, std::size_t pixels, std::vector<LzwEncoder>& encoders, const Work& work)
{
    constexpr std::size_t kPixelsPerThread = 1 << 12;
    const std::size_t threads = std::clamp<std::size_t>(
        pixels / kPixelsPerThread, 1, std::min<std::size_t>({count, encoders.size(), UsableProcessors()}));
    std::atomic<std::size_t> next = 0;
    const auto run = [&](LzwEncoder& encoder) {
        for (std::size_t k = next++; k < count; k = next++) {
            work(k, encoder);
        }
    };
    std::vector<std::thread> pool;
    // a thread the system cannot give leaves the work to the threads there are
    for (std::size_t t = 1;
         t < threads && StartThread(pool, [&run, &encoder = encoders[t]] { run(encoder); }); ++t) {}
    run(encoders[0]);
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// The images of an animation of at most this many pixels in all are searched at
// SearchDepth::Default whatever it costs: the program's start outweighs the search. One of more
// is searched leanly, so that the time stays in proportion to its pixels.
constexpr std::size_t kFullSearchPixels = std::size_t{1} << 14;

// The pixels the images of `frames` draw, together.
std::size_t PlannedPixels(const std::vector<OutputFrame>& frames)
{
    std::size_t pixels = 0;
    for (const OutputFrame& frame : frames) {
        pixels += frame.plan.colors.size();
    }
    return pixels;
}

// Searches every frame's encodings, frames side by side.
void SearchFrames(std::vector<OutputFrame>& frames, const ColorTable& global, SearchDepth depth,
                  std::vector<LzwEncoder>& encoders)
{
    const std::size_t pixels = PlannedPixels(frames);
    if (depth == SearchDepth::Default && pixels > kFullSearchPixels) {
        depth = SearchDepth::Lean;
    }
    InParallel(frames.size(), pixels, encoders, [&](std::size_t k, LzwEncoder& encoder) {
        frames[k].image = EncodeImage(frames[k].plan, global, depth, encoder);
    });
}

void PutWord(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void WriteFrame(const OutputFrame& frame, Bytes& out)
{
    const EncodedImage& image = *frame.image;
    const bool transparent = image.transparentIndex >= 0;
    const auto disposal = static_cast<std::uint8_t>(frame.plan.disposal);
    // without a delay, a disposal or transparency the control extension says nothing
    if (frame.plan.delay != 0 || disposal != 0 || transparent) {
        out.insert(out.end(),
                   {0x21, 0xF9, 0x04, static_cast<std::uint8_t>(disposal << 2 | (transparent ? 1 : 0))});
        PutWord(out, frame.plan.delay);
        out.push_back(static_cast<std::uint8_t>(transparent ? image.transparentIndex : 0));
        out.push_back(0x00);
    }
    const Box& box = frame.plan.box;
    out.push_back(0x2C);
    PutWord(out, box.left);
    PutWord(out, box.top);
    PutWord(out, box.width);
    PutWord(out, box.height);
    // the local table flag and its size, and the interlace flag
    out.push_back(static_cast<std::uint8_t>((image.localTable.empty() ? 0x00 : 0x80 | image.localSizeBits) |
                                            (image.interlaced ? 0x40 : 0x00)));
    out.insert(out.end(), image.localTable.begin(), image.localTable.end());
    out.push_back(static_cast<std::uint8_t>(image.codeSize));
    const Bytes blocks = SubBlocks(image.data);
    out.insert(out.end(), blocks.begin(), blocks.end());
}

Bytes WriteGif(const Composites& composites, const ColorTable& global, const std::vector<OutputFrame>& frames)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, composites.width);
    PutWord(out, composites.height);
    // the global table flag and its size, colour resolution 8 bits; background 0, no aspect ratio
    out.push_back(global.size() > 0 ? static_cast<std::uint8_t>(0xF0 | global.sizeBits()) : 0x70);
    out.insert(out.end(), {0x00, 0x00});
    if (global.size() > 0) {
        const Bytes table = global.bytes();
        out.insert(out.end(), table.begin(), table.end());
    }
    if (frames.size() > 1) {
        out.insert(out.end(), LoopingBlock().begin(), LoopingBlock().end());
    }
    for (const OutputFrame& frame : frames) {
        WriteFrame(frame, out);
    }
    out.push_back(0x3B);
    return out;
}

// The GIF of the planned `frames` with `global`, their images then searched at `searchDepth`, or,
// without one, kept as the disposals were measured; not yet read back.
Result<Bytes> FinishOptimized(const Composites& composites, const ColorTable& global,
                              std::vector<OutputFrame>& frames, std::optional<SearchDepth> searchDepth,
                              std::vector<LzwEncoder>& encoders)
{
    const ColorTable ordered = searchDepth ? ReorderedForFrames(global, frames) : global;
    if (searchDepth) {
        SearchFrames(frames, ordered, *searchDepth, encoders);
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (!frames[k].image) {
            return OptimizeFailure("frame " + std::to_string(k + 1) +
                                   " needs more than 256 colours in one image");
        }
    }
    Result<Bytes> result;
    result.value = WriteGif(composites, ordered, frames);
    return result;
}

// The same with the disposals chosen at `planDepth`.
Result<Bytes> BuildOptimized(const Composites& composites, const ColorTable& global, SearchDepth planDepth,
                             std::optional<SearchDepth> searchDepth, std::vector<LzwEncoder>& encoders)
{
    Result<std::vector<OutputFrame>> planned =
        PlanFrames(composites, global, planDepth, !searchDepth, encoders);
    if (!planned.ok()) {
        return OptimizeFailure(planned.message);
    }
    return FinishOptimized(composites, global, planned.value, searchDepth, encoders);
}

// An encoder for each thread of a search, and for each way of drawing a frame.
std::vector<LzwEncoder> EncodersForSearch()
{
    return std::vector<LzwEncoder>(std::max(3u, UsableProcessors()));
}

// The global table to search: the colours of every frame, or of the first, the most used first;
// or, where that table would be padded to its power of two, the same cut to its most used half,
// quarter or eighth (as far as 4 entries), the other colours then going to the images' own
// tables, whichever stores `frames` (planned with the whole table) in the fewest bytes at
// SearchDepth::Quick. Padding, and colours that few images draw, may cost more than a global
// table saves.
ColorTable GlobalTableToSearch(const ColorTable& whole, const std::vector<OutputFrame>& frames,
                               std::vector<LzwEncoder>& encoders)
{
    std::vector<ColorTable> tables = {whole};
    const int bits = whole.sizeBits();
    if (whole.size() == (2 << bits)) {
        return whole;
    }
    for (int entries = 1 << bits; entries >= 4 && tables.size() < 4; entries /= 2) {
        tables.push_back(Truncated(whole, entries));
    }
    // A frame whose colours all lie among a cut table's entries, with one of them left over for
    // transparency, is stored with it just as with the whole table (the same indices, the same
    // free one), and so is one that draws a colour the whole table lacks: only the other frames
    // are encoded to weigh a cut table.
    const std::size_t count = frames.size();
    std::vector<int> fitting(count); // the fewest entries of a cut table the frame fits in
    std::vector<int> distincts(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::array<bool, ColorTable::kMostEntries> used{};
        int distinct = 0;
        int highest = -1;
        Argb last = kTransparent;
        for (const Argb color : frames[k].plan.colors) {
            if (color == kTransparent || color == last) {
                continue;
            }
            last = color;
            const int index = whole.indexOf(color);
            if (index < 0) {
                // a colour no global table holds: the frame takes a table of its own whichever
                highest = -1;
                distinct = -1;
                break;
            }
            if (!used[static_cast<std::size_t>(index)]) {
                used[static_cast<std::size_t>(index)] = true;
                ++distinct;
                highest = std::max(highest, index);
            }
        }
        // an index left over for transparency only where the image may leave pixels as they are
        const FramePlan& plan = frames[k].plan;
        const bool transparent =
            std::find(plan.free.begin(), plan.free.end(), 1) != plan.free.end() ||
            std::find(plan.colors.begin(), plan.colors.end(), kTransparent) != plan.colors.end();
        fitting[k] = transparent ? std::max(highest, distinct) + 1 : highest + 1;
        distincts[k] = distinct;
    }
    const auto fits = [&](std::size_t t, std::size_t k) { return t == 0 || fitting[k] <= tables[t].size(); };
    // A frame that does not fit takes a table of its own, which may shorten its codes: a cut table
    // whose frames that do not fit would pay, in half their own tables, more than it saves is not
    // weighed.
    std::vector<bool> weighed(tables.size(), false);
    for (std::size_t t = 1; t < tables.size(); ++t) {
        long long bound =
            static_cast<long long>(whole.bytes().size()) - static_cast<long long>(tables[t].bytes().size());
        for (std::size_t k = 0; k < count && bound > 0; ++k) {
            if (!fits(t, k)) {
                const auto entries = std::bit_ceil(static_cast<unsigned>(std::max(distincts[k] + 1, 2)));
                bound -= 3LL * entries / 2;
            }
        }
        weighed[t] = bound > 0;
    }
    // the bytes of each frame's quick image with each table where it must be measured, SIZE_MAX
    // where none can be made
    std::vector<std::size_t> costs(tables.size() * count, SIZE_MAX);
    std::vector<std::size_t> jobs;
    std::size_t pixels = 0;
    for (std::size_t k = 0; k < count; ++k) {
        bool measured = false;
        for (std::size_t t = 1; t < tables.size(); ++t) {
            if (weighed[t] && !fits(t, k)) {
                jobs.push_back(t * count + k);
                pixels += frames[k].plan.colors.size();
                measured = true;
            }
        }
        if (measured) {
            jobs.push_back(k);
            pixels += frames[k].plan.colors.size();
        }
    }
    InParallel(jobs.size(), pixels, encoders, [&](std::size_t j, LzwEncoder& encoder) {
        const std::size_t t = jobs[j] / count;
        const std::size_t k = jobs[j] % count;
        // the whole table's image where the plan measured it already
        const std::optional<EncodedImage> image =
            t == 0 && frames[k].image ? frames[k].image
                                      : EncodeImage(frames[k].plan, tables[t], SearchDepth::Quick, encoder);
        costs[jobs[j]] = image ? image->cost() : SIZE_MAX;
    });
    // each cut table weighed by what it saves against the whole one
    constexpr long long kOutright = 1LL << 40;
    std::size_t best = 0;
    long long bestSaving = 0;
    for (std::size_t t = 1; t < tables.size(); ++t) {
        if (!weighed[t]) {
            continue;
        }
        long long saving =
            static_cast<long long>(whole.bytes().size()) - static_cast<long long>(tables[t].bytes().size());
        bool possible = true;
        for (std::size_t k = 0; k < count; ++k) {
            if (fits(t, k)) {
                continue;
            }
            const std::size_t withWhole = costs[k];
            const std::size_t withCut = costs[t * count + k];
            if (withCut == SIZE_MAX) {
                possible = false;
                break;
            }
            // a table that can store a frame the whole one cannot wins outright
            saving += withWhole == SIZE_MAX
                          ? kOutright
                          : static_cast<long long>(withWhole) - static_cast<long long>(withCut);
        }
        if (possible && saving > bestSaving) {
            best = t;
            bestSaving = saving;
        }
    }
    return tables[best];
}

} // namespace

Result<Bytes> OptimizeGif(const Composites& composites, Effort effort)
{
    std::vector<LzwEncoder> encoders = EncodersForSearch();
    const ColorTable whole = GlobalTableFor(composites);
    Result<std::vector<OutputFrame>> planned =
        PlanFrames(composites, whole, SearchDepth::Quick, false, encoders);
    if (!planned.ok()) {
        return OptimizeFailure(planned.message);
    }
    // a cut table saves at most its padding and a few images' codes, and weighing it costs an
    // encoding of every image it cannot hold: the lean search keeps the whole table
    const bool lean = effort == Effort::Default && PlannedPixels(planned.value) > kFullSearchPixels;
    const ColorTable global = lean ? whole : GlobalTableToSearch(whole, planned.value, encoders);
    // the default search goes on from the quick plan; the widest plans again, deeper, and keeps
    // the default's file where that one comes out smaller, so that it is never the larger
    std::optional<Result<Bytes>> widest;
    if (effort == Effort::Smallest) {
        widest = BuildOptimized(composites, global, SearchDepth::Default, DepthFor(effort), encoders);
    }
    Result<Bytes> result =
        FinishOptimized(composites, global, planned.value, DepthFor(Effort::Default), encoders);
    if (widest && widest->ok() && (!result.ok() || widest->value.size() < result.value.size())) {
        result = std::move(*widest);
    }
    if (result.ok() && !ShowsFrames(result.value, composites)) {
        return OptimizeFailure("the re-encoded frames would differ");
    }
    return result;
}

std::size_t QuickOptimizedGifBytes(const Composites& composites)
{
    std::vector<LzwEncoder> encoders = EncodersForSearch();
    const Result<Bytes> quick =
        BuildOptimized(composites, GlobalTableFor(composites), SearchDepth::Quick, std::nullopt, encoders);
    return quick.ok() ? quick.value.size() : 0;
}

} // namespace loopsmith
