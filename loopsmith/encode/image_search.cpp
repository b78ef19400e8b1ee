// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/image_search.h"

#include <algorithm>
#include <array>
#include <numeric>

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

std::vector<Unchanged> ChoicesFor(SearchDepth depth)
{
    if (depth == SearchDepth::Quick) {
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

// The lowest entry of `table` (padding included) that no pixel the image may draw uses, for its
// transparent colour: any index serves, and a low one keeps the codes short. -1 when none is free.
int FreeIndexIn(const FramePlan& plan, const ColorTable& table, Unchanged unchanged)
{
    std::array<bool, ColorTable::kMostEntries> used{};
    Argb last = kTransparent;
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const Argb color = plan.colors[i];
        if (color == kTransparent || color == last ||
            (plan.free[i] != 0 && unchanged == Unchanged::Transparent)) {
            continue;
        }
        const int index = table.indexOf(color);
        if (index >= 0) {
            used[static_cast<std::size_t>(index)] = true;
        }
        last = color;
    }
    const int entries = 2 << table.sizeBits();
    for (int index = 0; index < entries; ++index) {
        if (!used[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    return -1;
}

// The two values each pixel may take in `table`, `transparent` the transparent colour's index;
// nothing when the table lacks a colour.
std::optional<Indices> IndicesIn(const FramePlan& plan, const ColorTable& table, Unchanged unchanged,
                                 int transparent)
{
    Indices indices;
    indices.first.resize(plan.colors.size());
    indices.second.resize(plan.colors.size());
    Argb lastColor = kTransparent;
    int lastIndex = transparent;
    for (std::size_t i = 0; i < plan.colors.size(); ++i) {
        const Argb color = plan.colors[i];
        const bool free = plan.free[i] != 0;
        int drawn = -1;
        if (color == kTransparent || (free && unchanged == Unchanged::Transparent)) {
            drawn = transparent;
        } else if (color == lastColor) {
            drawn = lastIndex;
        } else {
            drawn = table.indexOf(color);
            lastColor = color;
            lastIndex = drawn;
        }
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
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < rows; y += kStep[pass]) {
            const auto row = values.begin() + static_cast<std::ptrdiff_t>(y) * width;
            out.insert(out.end(), row, row + width);
        }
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
    bool filled = false;         // an encoding filled the code table, so that reset policies matter
    std::size_t greedyBytes = 0; // the data of its first, greedy, encoding
};

// The trial of `table` (the image's own when `own`) for `unchanged`; nothing when the table
// cannot hold the image's colours and a transparent one.
std::optional<Trial> TrialOf(const FramePlan& plan, const ColorTable& table, bool own, Unchanged unchanged)
{
    const bool needsTransparent = NeedsTransparent(plan, unchanged);
    const int transparent =
        own ? table.transparentIndex() : (needsTransparent ? FreeIndexIn(plan, table, unchanged) : -1);
    if (needsTransparent && transparent < 0) {
        return std::nullopt;
    }
    std::optional<Indices> indices = IndicesIn(plan, table, unchanged, transparent);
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
    const std::vector<Unchanged> choices =
        anyFree ? ChoicesFor(depth) : std::vector<Unchanged>{Unchanged::Drawn};
    std::vector<Trial> trials;
    for (const Unchanged unchanged : choices) {
        std::optional<Trial> withGlobal;
        if (global.size() > 0) {
            withGlobal = TrialOf(plan, global, false, unchanged);
        }
        const std::optional<ColorTable> own = OwnTable(plan, unchanged);
        // an own table pays only through a smaller code size
        std::optional<Trial> withOwn;
        if (own && (!withGlobal || CodeSizeFor(own->size()) < withGlobal->image.codeSize)) {
            withOwn = TrialOf(plan, *own, true, unchanged);
        }
        for (std::optional<Trial>* trial : {&withGlobal, &withOwn}) {
            if (*trial) {
                trials.push_back(std::move(**trial));
            }
        }
    }
    return trials;
}

// Images of more pixels than this are searched less widely: the time of every encoding grows
// with the pixels, and the further trials and deeper parses gain least per pixel on them.
constexpr std::size_t kLargeImage = std::size_t{1} << 14;
// The share of its greedy codes that the flexible parse must take off a large image for the deep
// parse to be tried on it.
constexpr double kDeepGain = 0.005;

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

} // namespace

SearchDepth DepthFor(Effort effort)
{
    return effort == Effort::Smallest ? SearchDepth::Widest : SearchDepth::Default;
}

std::optional<EncodedImage> EncodeImage(const FramePlan& plan, const ColorTable& global, SearchDepth depth,
                                        LzwEncoder& encoder)
{
    const std::vector<ResetPolicy> policies = PoliciesFor(depth);
    std::vector<Trial> trials = TrialsFor(plan, global, depth);
    if (trials.empty()) {
        return std::nullopt;
    }
    // every trial encoded once, greedily, as the measure of which to take further
    for (Trial& trial : trials) {
        Encode(plan, trial, false, LzwParse::Greedy, policies[0], encoder);
        trial.greedyBytes = trial.image.data.size();
    }
    std::vector<std::size_t> order(trials.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto smaller = [&](std::size_t a, std::size_t b) {
        return trials[a].best->cost() < trials[b].best->cost();
    };
    std::stable_sort(order.begin(), order.end(), smaller);
    if (depth != SearchDepth::Quick) {
        const bool large = plan.colors.size() > kLargeImage;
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
            if (!large) {
                EncodeAll(plan, winner, true, {LzwParse::Deep}, tried, encoder);
            } else {
                // a large image is parsed deeply only where the shorter codes of the flexible
                // parse promise that the deep one pays for its time, and interlaced only where
                // interlacing shortens its greedy codes
                if (static_cast<double>(winner.best->data.size()) <=
                    static_cast<double>(winner.greedyBytes) * (1.0 - kDeepGain)) {
                    EncodeAll(plan, winner, false, {LzwParse::Deep}, tried, encoder);
                }
                if (plan.box.height > 2) {
                    Encode(plan, winner, true, LzwParse::Greedy, policies[0], encoder);
                    if (winner.image.data.size() < winner.greedyBytes) {
                        for (const ResetPolicy& policy : tried) {
                            Encode(plan, winner, true, LzwParse::Deep, policy, encoder);
                            if (!encoder.filled()) {
                                break;
                            }
                        }
                    }
                }
            }
        }
    }
    std::optional<EncodedImage> best;
    for (const Trial& trial : trials) {
        KeepSmaller(best, *trial.best);
    }
    return best;
}

} // namespace loopsmith
