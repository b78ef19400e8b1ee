// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/image_search.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "loopsmith/encode/row_order.h"

namespace loopsmith {
namespace {

// What an unchanged pixel becomes: either value (the LZW picks the one that makes its code
// longer, else transparency), always transparent, or always its colour.
enum class Unchanged {
    Either,
    Transparent,
    Drawn
};

std::vector<ResetPolicy> PoliciesFor(SearchDepth depth)
{
    if (depth == SearchDepth::Quick) {
        return {ResetPolicy{}};
    }
    std::vector<ResetPolicy> policies = {ResetPolicy{}, ResetPolicy{0, 0, 4096}};
    if (depth == SearchDepth::Widest) {
        for (const double worsen : {1.05, 1.15, 1.3, 1.6}) {
            for (const int window : {1024, 4096, 16384}) {
                policies.push_back({0, worsen, window});
            }
        }
        for (const int clearAt : {512, 1024, 2048, 3072}) {
            policies.push_back({clearAt, 0, 4096});
        }
    }
    return policies;
}

std::vector<LzwParse> ParsesFor(SearchDepth depth)
{
    if (depth == SearchDepth::Quick) {
        return {LzwParse::Greedy};
    }
    if (depth == SearchDepth::Default) {
        return {LzwParse::Greedy, LzwParse::Flexible};
    }
    return {LzwParse::Greedy, LzwParse::Flexible, LzwParse::Deep, LzwParse::Deeper, LzwParse::Played};
}

// Images of more pixels than this are searched less widely: the time of every encoding grows
// with the pixels, and the further trials and deeper parses gain least per pixel on them.
constexpr std::size_t kLargeImage = std::size_t{1} << 14;
// The reset policies the widest search weighs on a large image.
constexpr std::size_t kLargePolicies = 3;

std::vector<Unchanged> ChoicesFor(SearchDepth depth, bool large)
{
    // the encoder's own choice measures the disposals
    if (depth == SearchDepth::Quick) {
        return {Unchanged::Either};
    }
    // unchanged pixels always transparent is the smallest of the three on the fewest images, and
    // never on a large one
    if (depth == SearchDepth::Lean || (depth == SearchDepth::Default && large)) {
        return {Unchanged::Either, Unchanged::Drawn};
    }
    return {Unchanged::Either, Unchanged::Transparent, Unchanged::Drawn};
}

bool NeedsTransparent(const FramePlan& plan, Unchanged unchanged)
{
    const bool anyFree = std::find(plan.free.begin(), plan.free.end(), 1) != plan.free.end();
    return (unchanged != Unchanged::Drawn && anyFree) ||
           std::find(plan.colors.begin(), plan.colors.end(), kTransparent) != plan.colors.end();
}

// A table of the colours the image draws, in the order it meets them; nothing when they do not fit.
std::optional<ColorTable> OwnTable(const FramePlan& plan, Unchanged unchanged)
{
    ColorTable table;
    if (NeedsTransparent(plan, unchanged) && !table.addTransparent()) {
        return std::nullopt;
    }
    Argb last = kTransparent;
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const Argb color = plan.colors[i];
        if (color == kTransparent || color == last ||
            (plan.free[i] != 0 && unchanged == Unchanged::Transparent)) {
            continue;
        }
        if (!table.add(color)) {
            return std::nullopt;
        }
        last = color;
    }
    return table;
}

struct Indices {
    std::vector<std::uint8_t> first, second;
    int highest = 0;
};

// Each pixel's entry in `table`, -1 where the table lacks its colour, looked up once for every
// trial of the table.
std::vector<std::int16_t> EntriesIn(const FramePlan& plan, const ColorTable& table)
{
    std::vector<std::int16_t> entries(plan.colors.size());
    Argb last = kTransparent;
    std::int16_t lastEntry = -1;
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const Argb color = plan.colors[i];
        if (color != last) {
            last = color;
            lastEntry =
                color == kTransparent ? std::int16_t{-1} : static_cast<std::int16_t>(table.indexOf(color));
        }
        entries[i] = lastEntry;
    }
    return entries;
}

// The lowest entry of `table` (padding included) that no pixel the image may draw uses, for its
// transparent colour: any index serves, and a low one keeps the codes short. -1 when none is free.
// `entries` are the pixels' entries in `table`.
int FreeIndexIn(const FramePlan& plan, const ColorTable& table, const std::vector<std::int16_t>& entries,
                Unchanged unchanged)
{
    std::array<bool, ColorTable::kMostEntries> used{};
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        if (plan.colors[i] == kTransparent || (plan.free[i] != 0 && unchanged == Unchanged::Transparent)) {
            continue;
        }
        if (entries[i] >= 0) {
            used[static_cast<std::size_t>(entries[i])] = true;
        }
    }
    const int count = 2 << table.sizeBits();
    for (int index = 0; index < count; ++index) {
        if (!used[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

// The two values each pixel may take, `entries` its entries in the table and `transparent` the
// transparent colour's index; nothing when the table lacks a colour.
std::optional<Indices> IndicesIn(const FramePlan& plan, const std::vector<std::int16_t>& entries,
                                 Unchanged unchanged, int transparent)
{
    Indices indices;
    indices.first.resize(plan.colors.size());
    indices.second.resize(plan.colors.size());
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const bool free = plan.free[i] != 0;
        const int drawn = plan.colors[i] == kTransparent || (free && unchanged == Unchanged::Transparent)
                              ? transparent
                              : entries[i];
        if (drawn < 0) {
            return std::nullopt;
        }
        const int other = free && unchanged == Unchanged::Either && transparent >= 0 ? transparent : drawn;
        // transparency first: where neither value makes a code longer, unchanged pixels stay
        // transparent, in runs
        indices.first[i] = static_cast<std::uint8_t>(other);
        indices.second[i] = static_cast<std::uint8_t>(drawn);
        indices.highest = std::max({indices.highest, drawn, other});
    }
    return indices;
}

// `rows` rows of `width` values in the order an interlaced image stores them.
std::vector<std::uint8_t> Interlaced(const std::vector<std::uint8_t>& values, int width, int rows)
{
    std::vector<std::uint8_t> out;
    out.reserve(values.size());
    for (const int y : RowOrder(rows, true)) {
        const auto row = values.begin() + static_cast<std::ptrdiff_t>(y) * width;
        out.insert(out.end(), row, row + width);
    }
    return out;
}

// True when `candidate` was smaller and took the place of `best`.
bool KeepSmaller(std::optional<EncodedImage>& best, const EncodedImage& candidate)
{
    if (!best || candidate.cost() < best->cost()) {
        best = candidate;
        return true;
    }
    return false;
}

// One way of storing an image: what its unchanged pixels become, in the global table or its
// own, the values each pixel may take, and the smallest encoding of them found so far.
struct Trial {
    Unchanged unchanged = Unchanged::Drawn;
    std::optional<ColorTable> own; // the image's own table; nothing: the global one
    Indices indices;
    std::vector<std::uint8_t> interlacedFirst, interlacedSecond; // made when first needed
    EncodedImage image;                                          // its header, and its data
    std::optional<EncodedImage> best;
    bool filled = false; // an encoding filled the code table, so that reset policies matter
};

// The trial of `table` (the image's own when `own`) for `unchanged`, `entries` the pixels' entries
// in it; nothing when the table cannot hold the image's colours and a transparent one.
std::optional<Trial> TrialOf(const FramePlan& plan, const ColorTable& table,
                             const std::vector<std::int16_t>& entries, bool own, Unchanged unchanged)
{
    const bool needsTransparent = NeedsTransparent(plan, unchanged);
    const int transparent = own ? table.transparentIndex()
                                : (needsTransparent ? FreeIndexIn(plan, table, entries, unchanged) : -1);
    if (needsTransparent && transparent < 0) {
        return std::nullopt;
    }
    std::optional<Indices> indices = IndicesIn(plan, entries, unchanged, transparent);
    if (!indices) {
        return std::nullopt;
    }
    Trial trial;
    trial.unchanged = unchanged;
    trial.image.codeSize = CodeSizeFor(own ? table.size() : indices->highest + 1);
    trial.image.transparentIndex = transparent;
    if (own) {
        trial.own = table;
        trial.image.localTable = table.bytes();
        trial.image.localSizeBits = table.sizeBits();
    }
    trial.indices = std::move(*indices);
    return trial;
}

// Encodes `trial` with `parse` and `policy`, row by row or interlaced, keeping the smaller.
void Encode(const FramePlan& plan, Trial& trial, bool interlaced, LzwParse parse, const ResetPolicy& policy,
            LzwEncoder& encoder)
{
    if (interlaced && trial.interlacedFirst.empty()) {
        trial.interlacedFirst = Interlaced(trial.indices.first, plan.box.width, plan.box.height);
        trial.interlacedSecond = Interlaced(trial.indices.second, plan.box.width, plan.box.height);
    }
    const LzwPixels pixels = interlaced ? LzwPixels{trial.interlacedFirst, trial.interlacedSecond}
                                        : LzwPixels{trial.indices.first, trial.indices.second};
    trial.image.interlaced = interlaced;
    trial.image.data = encoder.encode(pixels, trial.image.codeSize, policy, parse);
    trial.filled = trial.filled || encoder.filled();
    KeepSmaller(trial.best, trial.image);
}

// Every parse and policy of `trial`, row by row and, with `interlace`, interlaced too (which now
// and then groups rows that repeat). Where no encoding fills the code table no policy clears
// it, so the first policy alone is tried.
void EncodeAll(const FramePlan& plan, Trial& trial, bool interlace, const std::vector<LzwParse>& parses,
               const std::vector<ResetPolicy>& policies, LzwEncoder& encoder)
{
    // an image of fewer than three rows stores them in the same order either way
    const bool both = interlace && plan.box.height > 2;
    for (const bool interlaced : {false, true}) {
        if (interlaced && !both) {
            break;
        }
        for (const LzwParse parse : parses) {
            for (const ResetPolicy& policy : policies) {
                Encode(plan, trial, interlaced, parse, policy, encoder);
                if (!encoder.filled()) {
                    break;
                }
            }
        }
    }
}

// The trials the search weighs: each choice for unchanged pixels in the global table and, where
// its code size would be smaller, in a table of its own.
std::vector<Trial> TrialsFor(const FramePlan& plan, const ColorTable& global, SearchDepth depth)
{
    // without unchanged pixels every choice for them is the same
    const bool anyFree = std::find(plan.free.begin(), plan.free.end(), 1) != plan.free.end();
    const std::vector<Unchanged> choices = anyFree ? ChoicesFor(depth, plan.colors.size() > kLargeImage)
                                                   : std::vector<Unchanged>{Unchanged::Drawn};
    std::vector<Trial> trials;
    const std::vector<std::int16_t> globalEntries =
        global.size() > 0 ? EntriesIn(plan, global) : std::vector<std::int16_t>{};
    for (const Unchanged unchanged : choices) {
        std::optional<Trial> withGlobal;
        if (global.size() > 0) {
            withGlobal = TrialOf(plan, global, globalEntries, false, unchanged);
        }
        const std::optional<ColorTable> own = OwnTable(plan, unchanged);
        // an own table pays only through a smaller code size; a quick search takes it only
        // where the global one cannot hold the image
        std::optional<Trial> withOwn;
        if (own && (!withGlobal ||
                    (depth != SearchDepth::Quick && CodeSizeFor(own->size()) < withGlobal->image.codeSize))) {
            withOwn = TrialOf(plan, *own, EntriesIn(plan, *own), true, unchanged);
        }
        for (std::optional<Trial>* trial : {&withGlobal, &withOwn}) {
            if (*trial) {
                trials.push_back(std::move(**trial));
            }
        }
    }
    return trials;
}

// How many of the trials, the smallest by their first encoding, the search takes further.
std::size_t FinalistsFor(SearchDepth depth, bool large)
{
    if (large) {
        return 1;
    }
    return depth == SearchDepth::Widest ? 3 : 2;
}

// The policies that gave the smallest of `trial`'s greedy encodings, at most `count` of them, the
// first policy among them.
std::vector<ResetPolicy> BestPolicies(const FramePlan& plan, Trial& trial,
                                      const std::vector<ResetPolicy>& policies, std::size_t count,
                                      LzwEncoder& encoder)
{
    std::vector<std::pair<std::size_t, std::size_t>> costs; // bytes, policy
    for (std::size_t p = 1; p < policies.size(); ++p) {
        Encode(plan, trial, false, LzwParse::Greedy, policies[p], encoder);
        costs.emplace_back(trial.image.data.size(), p);
    }
    std::stable_sort(costs.begin(), costs.end());
    std::vector<ResetPolicy> best = {policies[0]};
    for (std::size_t c = 0; c < costs.size() && best.size() < count; ++c) {
        best.push_back(policies[costs[c].second]);
    }
    return best;
}

// Of the first two policies, the one that gave `trial`'s smaller greedy encoding, the second
// tried only where the first filled the code table; `trial` holds only greedy encodings of the
// first.
ResetPolicy BetterPolicy(const FramePlan& plan, Trial& trial, const std::vector<ResetPolicy>& policies,
                         LzwEncoder& encoder)
{
    if (!trial.filled) {
        return policies[0];
    }
    const std::size_t first = trial.best->data.size();
    Encode(plan, trial, false, LzwParse::Greedy, policies[1], encoder);
    return trial.image.data.size() < first ? policies[1] : policies[0];
}

// A small image also tries clears where the code width would grow, and in the widest search the
// beam parse, on the winning way of storing it, in the order of rows that won; the beam's width
// falls as the image grows.
void TrySmallImage(const FramePlan& plan, Trial& winner, SearchDepth depth, LzwEncoder& encoder)
{
    constexpr std::size_t kSmallImage = 4096;
    if (!winner.best || depth == SearchDepth::Quick || plan.colors.size() > kSmallImage) {
        return;
    }
    // the default search's time allows the clears alone
    const std::vector<LzwParse> parses = depth == SearchDepth::Widest
                                             ? std::vector<LzwParse>{LzwParse::Flexible, LzwParse::WideBeam}
                                             : std::vector<LzwParse>{LzwParse::Flexible};
    const bool interlaced = winner.best->interlaced;
    for (const LzwParse parse : parses) {
        // clears from the first width on: once one never acts, neither does any later one
        for (const ResetPolicy& policy : WidthClears(winner.best->codeSize)) {
            Encode(plan, winner, interlaced, parse, policy, encoder);
            if (!encoder.filled()) {
                break;
            }
        }
    }
}

} // namespace

SearchDepth DepthFor(Effort effort)
{
    return effort == Effort::Smallest ? SearchDepth::Widest : SearchDepth::Default;
}

std::optional<EncodedImage> EncodeImage(const FramePlan& plan, const ColorTable& global, SearchDepth depth,
                                        LzwEncoder& encoder)
{
    std::vector<ResetPolicy> policies = PoliciesFor(depth);
    if (plan.colors.size() > kLargeImage) {
        // each policy costs a large image a greedy encoding to weigh, and past the first three
        // they take off the fewest bytes there
        policies.resize(std::min<std::size_t>(policies.size(), kLargePolicies));
    }
    std::vector<Trial> trials = TrialsFor(plan, global, depth);
    if (trials.empty()) {
        return std::nullopt;
    }
    // every trial encoded once, greedily, as the measure of which to take further
    for (Trial& trial : trials) {
        Encode(plan, trial, false, LzwParse::Greedy, policies[0], encoder);
    }
    std::vector<std::size_t> order(trials.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto smaller = [&](std::size_t a, std::size_t b) {
        return trials[a].best->cost() < trials[b].best->cost();
    };
    std::stable_sort(order.begin(), order.end(), smaller);
    const bool large = plan.colors.size() > kLargeImage;
    if ((depth == SearchDepth::Default || depth == SearchDepth::Lean) && large) {
        // a large image takes its greedy encodings' best, the full table kept or cleared, parsed
        // flexibly with the better policy and interlaced greedily: each further parse costs
        // several greedy encodings for a few bytes in a thousand
        Trial& winner = trials[order.front()];
        const ResetPolicy policy = BetterPolicy(plan, winner, policies, encoder);
        Encode(plan, winner, false, LzwParse::Flexible, policy, encoder);
        if (plan.box.height > 2) {
            Encode(plan, winner, true, LzwParse::Greedy, policy, encoder);
        }
    } else if (depth == SearchDepth::Lean) {
        // the smallest greedy encoding, with the better reset policy, parsed deeply row by row
        // (which on these images mostly finds what the flexible parse would, and more)
        Trial& winner = trials[order.front()];
        Encode(plan, winner, false, LzwParse::Deep, BetterPolicy(plan, winner, policies, encoder), encoder);
    } else if (depth != SearchDepth::Quick) {
        order.resize(std::min(order.size(), FinalistsFor(depth, large)));
        const std::vector<LzwParse> parses = ParsesFor(depth);
        std::vector<LzwParse> further(parses.begin() + 1, parses.end());
        if (large) {
            // the deep parses cost the most for the fewest bytes on a large image
            std::erase(further, LzwParse::Deeper);
            std::erase(further, LzwParse::Deep);
        }
        const bool widest = depth == SearchDepth::Widest;
        for (const std::size_t t : order) {
            Trial& trial = trials[t];
            // a table that never fills is never cleared: every policy gives these codes
            const std::vector<ResetPolicy> tried =
                trial.filled ? BestPolicies(plan, trial, policies, widest ? 3 : 2, encoder)
                             : std::vector<ResetPolicy>{policies[0]};
            EncodeAll(plan, trial, widest, further, tried, encoder);
            if (widest && plan.box.height > 2) {
                for (const ResetPolicy& policy : tried) {
                    Encode(plan, trial, true, LzwParse::Greedy, policy, encoder);
                }
            }
        }
        std::stable_sort(order.begin(), order.end(), smaller);
        // the default search parses deeply, and interlaced, only what won
        if (!widest) {
            Trial& winner = trials[order.front()];
            const std::vector<ResetPolicy> tried =
                winner.filled ? policies : std::vector<ResetPolicy>{policies[0]};
            EncodeAll(plan, winner, true, {LzwParse::Deep}, tried, encoder);
        }
    }
    // the lean search's time holds no further clears
    if (depth != SearchDepth::Lean) {
        TrySmallImage(plan, trials[order.front()], depth, encoder);
    }
    std::optional<EncodedImage> best;
    for (const Trial& trial : trials) {
        KeepSmaller(best, *trial.best);
    }
    return best;
}

} // namespace loopsmith
