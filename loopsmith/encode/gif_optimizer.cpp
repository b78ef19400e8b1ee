// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/gif_optimizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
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

// Counts the colours of `frames`, stopping (false) at the 257th.
bool CountColors(const std::vector<Composite>& frames, std::size_t count, ColorTable& seen,
                 std::vector<std::size_t>& counts)
{
    for (std::size_t f = 0; f < count; ++f) {
        Argb last = kTransparent;
        int lastIndex = -1;
        for (const Argb pixel : frames[f].pixels) {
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
    return true;
}

// The colours of every frame when they fit one table, else those of the first frame; the most
// used first, so that images of a few common colours need small codes. An image takes for its
// transparent colour an entry it does not draw.
ColorTable GlobalTableFor(const Composites& composites)
{
    ColorTable seen;
    std::vector<std::size_t> counts;
    if (!CountColors(composites.frames, composites.frames.size(), seen, counts)) {
        seen = ColorTable();
        counts.clear();
        CountColors(composites.frames, 1, seen, counts);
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
    std::vector<Argb> canvas;
    std::optional<FramePlan> plan;
    std::optional<EncodedImage> image;
    bool measured = false;
};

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
        if (c > 0 && candidate.plan->colors.size() >= kPixelsForThread) {
            pool.emplace_back(work);
        } else {
            work();
        }
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// The ways of drawing frame `k` of `composites` after `out`, `before` the canvas the last of them
// was drawn on, measured at `depth`; the smallest, or nothing when none can draw the frame.
Candidate* ChooseDrawing(const Composites& composites, std::size_t k, const std::vector<OutputFrame>& out,
                         const std::vector<Argb>& before, const ColorTable& global, SearchDepth depth,
                         std::vector<LzwEncoder>& encoders, std::vector<Candidate>& candidates)
{
    const int width = composites.width;
    const int height = composites.height;
    const std::vector<Argb>& frame = composites.frames[k].pixels;
    candidates.clear();
    if (k == 0) {
        candidates.push_back({Disposal::Keep, before, {}, {}, false});
    } else {
        const std::vector<Argb>& shown = composites.frames[k - 1].pixels;
        candidates.push_back({Disposal::Keep, shown, {}, {}, false});
        candidates.push_back(
            {Disposal::Background, Cleared(shown, width, out.back().plan.box), {}, {}, false});
        candidates.push_back({Disposal::Previous, before, {}, {}, false});
    }
    // a quick search measures another disposal only where it leaves a smaller box to draw
    // than the first that can draw the frame
    const FramePlan* first = nullptr;
    for (Candidate& candidate : candidates) {
        candidate.plan = PlanFrame(candidate.canvas, frame, width, height);
        candidate.measured = candidate.plan && (depth != SearchDepth::Quick || first == nullptr ||
                                                candidate.plan->colors.size() < first->colors.size());
        if (candidate.plan && first == nullptr) {
            first = &*candidate.plan;
        }
    }
    MeasureCandidates(candidates, global, depth, encoders);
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

// The plan of each frame, with the disposal of the frame before it that makes it smallest when
// encoded at `depth`.
Result<std::vector<OutputFrame>> PlanFrames(const Composites& composites, const ColorTable& global,
                                            SearchDepth depth)
{
    const int width = composites.width;
    const int height = composites.height;
    Result<std::vector<OutputFrame>> result;
    std::vector<OutputFrame>& out = result.value;
    std::vector<LzwEncoder> encoders(3);
    std::vector<Argb> before(static_cast<std::size_t>(width) * height,
                             kTransparent); // before the last frame drew
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        const std::vector<Argb>& frame = composites.frames[k].pixels;
        Candidate* best = ChooseDrawing(composites, k, out, before, global, depth, encoders, candidates);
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
                best = ChooseDrawing(composites, k, out, before, global, depth, encoders, candidates);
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
        before = std::move(best->canvas);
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

// Searches every frame's encodings, frames side by side.
void SearchFrames(std::vector<OutputFrame>& frames, const ColorTable& global, SearchDepth depth)
{
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        LzwEncoder encoder;
        for (std::size_t k = next++; k < frames.size(); k = next++) {
            frames[k].image = EncodeImage(frames[k].plan, global, depth, encoder);
        }
    };
    // a thread for every so many pixels to search, as far as the machine has them
    constexpr std::size_t kPixelsPerThread = 1 << 12;
    std::size_t pixels = 0;
    for (const OutputFrame& frame : frames) {
        pixels += frame.plan.colors.size();
    }
    const std::size_t threads = std::clamp<std::size_t>(pixels / kPixelsPerThread, 1,
                                                        std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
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
                              std::vector<OutputFrame>& frames, std::optional<SearchDepth> searchDepth)
{
    const ColorTable ordered = searchDepth ? ReorderedForFrames(global, frames) : global;
    if (searchDepth) {
        SearchFrames(frames, ordered, *searchDepth);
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
                             std::optional<SearchDepth> searchDepth)
{
    Result<std::vector<OutputFrame>> planned = PlanFrames(composites, global, planDepth);
    if (!planned.ok()) {
        return OptimizeFailure(planned.message);
    }
    return FinishOptimized(composites, global, planned.value, searchDepth);
}

// A global table and, when several were measured to choose it, the frames planned with it at
// SearchDepth::Quick.
struct ChosenTable {
    ColorTable table;
    std::optional<std::vector<OutputFrame>> quickPlan;
};

// The global table to search: the colours of every frame, or of the first, the most used first;
// or, where that table would be padded to its power of two, of the same cut to its most used
// half, quarter or eighth (as far as 4 entries), the other colours then going to the images' own
// tables, whichever gives the smallest quick GIF. Padding, and colours that few images draw, may
// cost more than a global table saves.
ChosenTable GlobalTableToSearch(const Composites& composites)
{
    std::vector<ColorTable> tables = {GlobalTableFor(composites)};
    const int bits = tables[0].sizeBits();
    if (tables[0].size() == (2 << bits)) {
        return {tables[0], std::nullopt};
    }
    for (int entries = 1 << bits; entries >= 4 && tables.size() < 4; entries /= 2) {
        tables.push_back(Truncated(tables[0], entries));
    }
    std::vector<std::size_t> sizes(tables.size(), SIZE_MAX);
    std::vector<std::optional<std::vector<OutputFrame>>> plans(tables.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        pool.emplace_back([&, t] {
            Result<std::vector<OutputFrame>> planned = PlanFrames(composites, tables[t], SearchDepth::Quick);
            if (!planned.ok()) {
                return;
            }
            const Result<Bytes> quick = FinishOptimized(composites, tables[t], planned.value, std::nullopt);
            if (quick.ok()) {
                sizes[t] = quick.value.size();
                plans[t] = std::move(planned.value);
            }
        });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    const auto best = static_cast<std::size_t>(std::min_element(sizes.begin(), sizes.end()) - sizes.begin());
    return {tables[best], std::move(plans[best])};
}

} // namespace

Result<Bytes> OptimizeGif(const Composites& composites, Effort effort)
{
    const bool smallest = effort == Effort::Smallest;
    const SearchDepth planDepth = smallest ? SearchDepth::Default : SearchDepth::Quick;
    ChosenTable chosen = GlobalTableToSearch(composites);
    // the default search goes on from the plan that chose the table
    Result<Bytes> result =
        !smallest && chosen.quickPlan
            ? FinishOptimized(composites, chosen.table, *chosen.quickPlan, DepthFor(effort))
            : BuildOptimized(composites, chosen.table, planDepth, DepthFor(effort));
    if (result.ok() && !ShowsFrames(result.value, composites)) {
        return OptimizeFailure("the re-encoded frames would differ");
    }
    return result;
}

std::size_t QuickOptimizedGifBytes(const Composites& composites)
{
    const Result<Bytes> quick =
        BuildOptimized(composites, GlobalTableFor(composites), SearchDepth::Quick, std::nullopt);
    return quick.ok() ? quick.value.size() : 0;
}

} // namespace loopsmith
