// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/image_search.h"

#include <algorithm>
#include <array>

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
bool KeepSmaller(std::optional<EncodedImage>& best, EncodedImage candidate)
{
    if (!best || candidate.cost() < best->cost()) {
        best = std::move(candidate);
        return true;
    }
    return false;
}

// Every parse and policy of `indices` into `image`, row by row and, with `interlace`, interlaced
// too (which now and then groups rows that repeat), the smallest kept in `best`.
void EncodeOrders(const FramePlan& plan, const Indices& indices, bool interlace,
                  const std::vector<LzwParse>& parses, const std::vector<ResetPolicy>& policies,
                  LzwEncoder& encoder, EncodedImage& image, std::optional<EncodedImage>& best)
{
    // an image of fewer than three rows stores them in the same order either way
    const bool both = interlace && plan.box.height > 2;
    std::vector<std::uint8_t> first, second;
    if (both) {
        first = Interlaced(indices.first, plan.box.width, plan.box.height);
        second = Interlaced(indices.second, plan.box.width, plan.box.height);
    }
    for (const bool interlaced : {false, true}) {
        if (interlaced && !both) {
            break;
        }
        const LzwPixels pixels =
            interlaced ? LzwPixels{first, second} : LzwPixels{indices.first, indices.second};
        image.interlaced = interlaced;
        for (const LzwParse parse : parses) {
            for (const ResetPolicy& policy : policies) {
                image.data = encoder.encode(pixels, image.codeSize, policy, parse);
                KeepSmaller(best, image);
                if (!encoder.filled()) {
                    break; // a table that never fills is never cleared: every policy gives these codes
                }
            }
        }
    }
}

void TryTable(const FramePlan& plan, const ColorTable& table, bool own, Unchanged unchanged,
              const std::vector<LzwParse>& parses, const std::vector<ResetPolicy>& policies, bool interlace,
              LzwEncoder& encoder, std::optional<EncodedImage>& best)
{
    const bool needsTransparent = NeedsTransparent(plan, unchanged);
    const int transparent =
        own ? table.transparentIndex() : (needsTransparent ? FreeIndexIn(plan, table, unchanged) : -1);
    if (needsTransparent && transparent < 0) {
        return;
    }
    const std::optional<Indices> indices = IndicesIn(plan, table, unchanged, transparent);
    if (!indices) {
        return;
    }
    EncodedImage image;
    image.codeSize = CodeSizeFor(own ? table.size() : indices->highest + 1);
    image.transparentIndex = transparent;
    if (own) {
        image.localTable = table.bytes();
        image.localSizeBits = table.sizeBits();
    }
    EncodeOrders(plan, *indices, interlace, parses, policies, encoder, image, best);
}

// A small image also tries clears where the code width would grow, and in the widest search the
// beam parse, on the
// winning way of storing it, in the order of rows that won; the beam's width falls as the image
// grows.
void TrySmallImage(const FramePlan& plan, const ColorTable& table, bool own, Unchanged unchanged,
                   SearchDepth depth, LzwEncoder& encoder, std::optional<EncodedImage>& best)
{
    constexpr std::size_t kSmallImage = 4096;
    if (!best || depth == SearchDepth::Quick || plan.colors.size() > kSmallImage) {
        return;
    }
    // the default search's time allows the clears alone
    const std::vector<LzwParse> parses = depth == SearchDepth::Widest
                                             ? std::vector<LzwParse>{LzwParse::Flexible, LzwParse::WideBeam}
                                             : std::vector<LzwParse>{LzwParse::Flexible};
    std::optional<EncodedImage> tried;
    TryTable(plan, table, own, unchanged, parses, WidthClears(best->codeSize), best->interlaced, encoder,
             tried);
    if (tried && tried->interlaced == best->interlaced) {
        KeepSmaller(best, std::move(*tried));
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
    const std::vector<ResetPolicy> policies = PoliciesFor(depth);
    // without unchanged pixels every choice for them is the same
    const bool anyFree = std::find(plan.free.begin(), plan.free.end(), 1) != plan.free.end();
    const std::vector<Unchanged> choices =
        anyFree ? ChoicesFor(depth) : std::vector<Unchanged>{Unchanged::Drawn};
    const std::vector<LzwParse> parses = ParsesFor(depth);
    // the widest search tries every encoding interlaced too; the default one only what won
    const bool interlace = depth == SearchDepth::Widest;
    std::optional<EncodedImage> best;
    Unchanged bestUnchanged = Unchanged::Drawn;
    std::optional<ColorTable> bestTable; // the own table of the best, if it has one
    for (const Unchanged unchanged : choices) {
        std::optional<EncodedImage> withGlobal;
        if (global.size() > 0) {
            TryTable(plan, global, false, unchanged, parses, policies, interlace, encoder, withGlobal);
        }
        std::optional<ColorTable> own = OwnTable(plan, unchanged);
        // an own table pays only through a smaller code size
        const bool ownTried = own && (!withGlobal || CodeSizeFor(own->size()) < withGlobal->codeSize);
        if (ownTried) {
            TryTable(plan, *own, true, unchanged, parses, policies, interlace, encoder, withGlobal);
        }
        const bool ownWon = withGlobal && !withGlobal->localTable.empty();
        if (withGlobal && KeepSmaller(best, std::move(*withGlobal))) {
            bestUnchanged = unchanged;
            bestTable = ownWon ? std::move(own) : std::nullopt;
        }
    }
    // the default search parses deeply, and interlaced, only what won
    if (best && depth == SearchDepth::Default) {
        const std::vector<LzwParse> deep = {LzwParse::Deep};
        TryTable(plan, bestTable ? *bestTable : global, bestTable.has_value(), bestUnchanged, deep, policies,
                 true, encoder, best);
    }
    TrySmallImage(plan, bestTable ? *bestTable : global, bestTable.has_value(), bestUnchanged, depth, encoder,
                  best);
    return best;
}

} // namespace loopsmith
