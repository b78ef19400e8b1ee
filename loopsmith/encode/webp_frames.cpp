// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_frames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <webp/encode.h>
#include <webp/mux.h>

#include "loopsmith/encode/encoding_memory.h"
#include "loopsmith/encode/frame_plan.h"
#include "loopsmith/encode/image_decoding.h"
#include "loopsmith/encode/webp_frame_encoder.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How a frame meets the canvas before it, its state: 0, the frame before stays; s > 0, the frame
// before, drawn in state s - 1, is disposed of, its box cleared to transparent. Chains of cleared
// frames are followed this far (a pulse that shrinks back, a sprite moving over a clear canvas, clear
// themselves frame after frame), which keeps every candidate's box known before any is encoded.
constexpr std::size_t kStates = 64;

struct Candidate {
    bool wanted = false; // worth encoding: it can be drawn and no other candidate draws the same
    Box box;
    bool blend = false;
    // a single-image WebP of the box, shared with the states that draw the same; none when not
    // encoded or libwebp failed
    std::shared_ptr<const Bytes> webp;
    // the state of this frame whose canvas is the same (the same box cleared), encoded once for
    // both; kStates when none
    std::size_t sameAs = kStates;
};

// Each frame's candidates: [k][state][blend].
using Candidates = std::vector<std::array<std::array<Candidate, 2>, kStates>>;

bool SameBox(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The canvas frame `k` is drawn on: the frame before, whole or with `cleared` cleared.
CanvasView CanvasBefore(const Composites& composites, std::size_t k, const Box& cleared)
{
    CanvasView view;
    view.width = composites.width;
    if (k > 0) {
        view.shown = &composites.frames[k - 1].pixels;
        view.cleared = cleared;
    }
    return view;
}

// What drawing a frame over a canvas asks for.
struct Change {
    Box box;               // the pixels that differ, left and top made even as a WebP frame's must be
    bool blendable = true; // no pixel of the box must turn transparent, which blending cannot do
    bool anyKept = false;  // some opaque pixel of the box shows already, so blending leaves it out
};

// The smallest box holding both.
Box Union(const Box& a, const Box& b)
{
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return Box{left, top, right - left, bottom - top};
}

// The change from `canvas` to `frame`; a single pixel at the corner when nothing differs.
// Only `region` is looked at: outside it the canvas shows the frame already.
Change ChangeOf(const CanvasView& canvas, const std::vector<Argb>& frame, int width, const Box& region)
{
    int left = width, top = region.top + region.height, right = -1, bottom = -1;
    std::vector<Argb> scratch(static_cast<std::size_t>(width));
    for (int y = region.top; y < region.top + region.height; ++y) {
        const Argb* was = canvas.row(y, scratch);
        const Argb* now = frame.data() + static_cast<std::size_t>(y) * width;
        const int end = region.left + region.width;
        const auto first = std::mismatch(now + region.left, now + end, was + region.left);
        if (first.first == now + end) {
            continue; // the row shows already
        }
        int last = end - 1;
        while (was[last] == now[last]) {
            --last;
        }
        left = std::min(left, static_cast<int>(first.first - now));
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    Change change;
    if (right < 0) {
        change.box = Box{0, 0, 1, 1};
    } else {
        left &= ~1;
        top &= ~1;
        change.box = Box{left, top, right - left + 1, bottom - top + 1};
    }
    const Box& box = change.box;
    for (int y = box.top; y < box.top + box.height; ++y) {
        const Argb* was = canvas.row(y, scratch);
        const Argb* now = frame.data() + static_cast<std::size_t>(y) * width;
        for (int x = box.left; x < box.left + box.width; ++x) {
            change.blendable = change.blendable && !(now[x] == kTransparent && was[x] != kTransparent);
            change.anyKept = change.anyKept || (now[x] == was[x] && now[x] != kTransparent);
        }
    }
    return change;
}

// Whether clearing `cleared` of the frame before can make frame `k` cheaper: only where the frame
// turns transparent over what the frame before shows. Elsewhere clearing only adds pixels to draw.
bool ClearingHelps(const Composites& composites, std::size_t k, const Box& cleared)
{
    const std::vector<Argb>& before = composites.frames[k - 1].pixels;
    const std::vector<Argb>& frame = composites.frames[k].pixels;
    for (int y = cleared.top; y < cleared.top + cleared.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * composites.width;
        for (int x = cleared.left; x < cleared.left + cleared.width; ++x) {
            if (frame[row + x] == kTransparent && before[row + x] != kTransparent) {
                return true;
            }
        }
    }
    return false;
}

// The box a frame in `state` clears for the next: that of the frame before in state - 1.
Box ClearedBy(const Candidates& candidates, std::size_t k, std::size_t state)
{
    return state == 0 || k == 0 ? Box{} : candidates[k - 1][state - 1][0].box;
}

bool Exists(const std::array<Candidate, 2>& state)
{
    return state[0].wanted || state[1].wanted || state[0].sameAs < kStates;
}

// Whether frame `k` may be drawn in `state`: the first frame has no frame before it, and a frame
// in state s > 0 follows one in state s - 1 whose clearing can pay.
bool Possible(const Composites& composites, const Candidates& candidates, std::size_t k, std::size_t state)
{
    if (state == 0) {
        return true;
    }
    return k > 0 && Exists(candidates[k - 1][state - 1]) &&
           ClearingHelps(composites, k, ClearedBy(candidates, k, state));
}

// A state before `state` of frame `k` that clears the same box, so draws on the same canvas;
// kStates when none.
std::size_t EarlierSameState(const Candidates& candidates, std::size_t k, std::size_t state)
{
    for (std::size_t earlier = 1; earlier < state; ++earlier) {
        if (Exists(candidates[k][earlier]) &&
            SameBox(ClearedBy(candidates, k, earlier), ClearedBy(candidates, k, state))) {
            return earlier;
        }
    }
    return kStates;
}

// Of a frame's states that clear a box of the frame before, those that draw one of the
// kClearingsKept smallest boxes; the others are dropped, and the chains through them end there.
// A chain of clearings branches at every frame (each state of the frame before clears a box of
// its own), and the larger boxes seldom pay.
constexpr std::size_t kClearingsKept = 2;

void KeepSmallestClearings(std::array<std::array<Candidate, 2>, kStates>& states)
{
    const auto area = [&](std::size_t state) {
        const Box& box = states[state][0].box;
        return static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height);
    };
    std::vector<std::size_t> own; // the states encoded for themselves
    for (std::size_t state = 1; state < kStates; ++state) {
        if (states[state][0].wanted) {
            own.push_back(state);
        }
    }
    std::stable_sort(own.begin(), own.end(), [&](std::size_t a, std::size_t b) { return area(a) < area(b); });
    std::array<bool, kStates> dropped{};
    for (std::size_t i = kClearingsKept; i < own.size(); ++i) {
        dropped[own[i]] = true;
    }
    for (std::size_t state = 1; state < kStates; ++state) {
        const std::size_t source = states[state][0].sameAs < kStates ? states[state][0].sameAs : state;
        if (dropped[source]) {
            states[state] = {};
        }
    }
}

// The boxes of every candidate worth encoding, found before any encoding. A blended candidate is
// wanted only when blending leaves some pixel out; else it is the unblended one.
Candidates PlanCandidates(const Composites& composites)
{
    Candidates candidates(composites.frames.size());
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        for (std::size_t state = 0; state < kStates; ++state) {
            if (!Possible(composites, candidates, k, state)) {
                continue;
            }
            const std::size_t sameAs = EarlierSameState(candidates, k, state);
            if (sameAs < kStates) {
                candidates[k][state] = candidates[k][sameAs];
                for (Candidate& candidate : candidates[k][state]) {
                    candidate.sameAs = sameAs;
                    candidate.wanted = false;
                }
                continue;
            }
            const Box cleared = ClearedBy(candidates, k, state);
            const CanvasView canvas = CanvasBefore(composites, k, cleared);
            // after a clearing, what differs lies in the cleared box or where the frame changed
            const Box region = state == 0 ? Box{0, 0, composites.width, composites.height}
                                          : Union(cleared, candidates[k][0][0].box);
            const Change change = ChangeOf(canvas, composites.frames[k].pixels, composites.width, region);
            for (std::size_t blend = 0; blend < 2; ++blend) {
                Candidate& candidate = candidates[k][state][blend];
                candidate.box = change.box;
                candidate.blend = blend != 0;
                candidate.wanted = blend == 0 || (change.blendable && change.anyKept);
            }
        }
        KeepSmallestClearings(candidates[k]);
    }
    return candidates;
}

// libwebp allocates a few large tables for every picture it encodes (a megabyte of hash heads
// alone); glibc would map each afresh and unmap it on release, so that every encoding paid for
// the page faults of fresh memory. Kept in the heap, they are reused from one encoding to the next.
void KeepLargeBlocksInTheHeap()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kLargest = 64 << 20;
        mallopt(M_MMAP_THRESHOLD, kLargest);
        mallopt(M_TRIM_THRESHOLD, kLargest);
    });
}

// Runs `work(0)` ... `work(count - 1)` side by side, a thread for every kPixelsPerThread of the
// `pixels` they encode together (`largest` in the largest picture), no more threads than the
// memory holds encodings of that picture, and no more than there are processors to run on: more
// would only crowd their caches, and a thread started for less work costs more than it saves on a
// busy machine, where it waits to be run.
constexpr std::size_t kPixelsPerThread = 32 * 1024;

void SideBySide(std::size_t count, std::size_t pixels, std::size_t largest,
                const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next = 0;
    const auto run = [&] {
        for (std::size_t j = next++; j < count; j = next++) {
            work(j);
        }
    };
    // and, for the largest box, as many as the memory holds
    const std::size_t threads = EncodingsAtOnce(
        std::clamp<std::size_t>(pixels / kPixelsPerThread, 1, std::min(count, UsableProcessors())),
        largest * kLibwebpBytesPerPixel);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running share the work
        }
    }
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

struct Place {
    std::size_t k, state, blend;
};

Bytes Encode(const Composites& composites, const Candidates& candidates, const Place& place,
             const FrameEncoder& encoder)
{
    const Candidate& candidate = candidates[place.k][place.state][place.blend];
    const CanvasView canvas = CanvasBefore(composites, place.k, ClearedBy(candidates, place.k, place.state));
    return encoder.encode(canvas, composites.frames[place.k].pixels, composites.width, candidate.box,
                          candidate.blend);
}

// A candidate that shares another state's canvas takes its bytes.
void ShareSameCanvas(Candidates& candidates)
{
    for (auto& frame : candidates) {
        for (auto& state : frame) {
            for (Candidate& candidate : state) {
                if (candidate.sameAs < kStates) {
                    candidate.webp = frame[candidate.sameAs][candidate.blend ? 1 : 0].webp;
                }
            }
        }
    }
}

std::size_t Area(const Candidates& candidates, const Place& place)
{
    const Box& box = candidates[place.k][place.state][place.blend].box;
    return static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height);
}

// Orders `places` by their boxes, the largest first, so that the threads finish together.
// Returns the pixels of all boxes.
std::size_t LargestFirst(const Candidates& candidates, std::vector<Place>& places)
{
    const auto area = [&](const Place& place) { return Area(candidates, place); };
    std::stable_sort(places.begin(), places.end(),
                     [&](const Place& a, const Place& b) { return area(a) > area(b); });
    std::size_t pixels = 0;
    for (const Place& place : places) {
        pixels += area(place);
    }
    return pixels;
}

// Encodes every wanted candidate; one that shares another state's canvas takes its bytes.
// A state of frame `k` before `state` whose unblended candidate draws the same box, so the same
// pixels (an unblended frame draws its pixels whatever the canvas); kStates when none.
std::size_t EarlierSameUnblended(const Candidates& candidates, std::size_t k, std::size_t state)
{
    for (std::size_t earlier = 0; earlier < state; ++earlier) {
        const Candidate& candidate = candidates[k][earlier][0];
        if (candidate.wanted && SameBox(candidate.box, candidates[k][state][0].box)) {
            return earlier;
        }
    }
    return kStates;
}

void EncodeCandidates(const Composites& composites, Candidates& candidates, const FrameEncoder& encoder)
{
    std::vector<Place> jobs;
    std::vector<std::pair<Place, Place>> copies; // an unblended candidate, and the one it draws as
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        for (std::size_t state = 0; state < kStates; ++state) {
            for (std::size_t blend = 0; blend < 2; ++blend) {
                if (!candidates[k][state][blend].wanted) {
                    continue;
                }
                const std::size_t same = blend == 0 ? EarlierSameUnblended(candidates, k, state) : kStates;
                if (same < kStates) {
                    copies.push_back({{k, state, 0}, {k, same, 0}});
                } else {
                    jobs.push_back({k, state, blend});
                }
            }
        }
    }
    const std::size_t pixels = LargestFirst(candidates, jobs);
    SideBySide(jobs.size(), pixels, jobs.empty() ? 0 : Area(candidates, jobs.front()), [&](std::size_t j) {
        const Place& job = jobs[j];
        Bytes encoded = Encode(composites, candidates, job, encoder);
        if (!encoded.empty()) {
            candidates[job.k][job.state][job.blend].webp = std::make_shared<const Bytes>(std::move(encoded));
        }
    });
    for (const auto& [copy, source] : copies) {
        candidates[copy.k][copy.state][copy.blend].webp =
            candidates[source.k][source.state][source.blend].webp;
    }
    ShareSameCanvas(candidates);
}

std::size_t SmallerBlend(const std::array<Candidate, 2>& state)
{
    if (!state[1].webp) {
        return 0;
    }
    return !state[0].webp || state[1].webp->size() < state[0].webp->size() ? 1 : 0;
}

constexpr std::size_t kNone = SIZE_MAX;

// The size of a candidate as encoded; kNone when it is not.
std::size_t SizeOf(const Candidate& candidate)
{
    return candidate.webp ? candidate.webp->size() : kNone;
}

std::size_t Sum(std::size_t a, std::size_t b)
{
    return a == kNone || b == kNone ? kNone : a + b;
}

// The costs of chains of candidates, where a frame in state 0 follows a frame in any state and
// one in state s > 0 a frame in state s - 1, which clears itself: ahead[k][s], the smallest
// frames 0 ... k with frame k in state s; behind[k][s], the smallest frames k + 1 ... n - 1
// after frame k in state s. kNone where no chain is encoded.
struct ChainCosts {
    std::vector<std::array<std::size_t, kStates>> ahead;
    std::vector<std::array<std::size_t, kStates>> behind;

    std::size_t best() const
    {
        return ahead.empty() ? kNone : *std::min_element(ahead.back().begin(), ahead.back().end());
    }
};

ChainCosts CostsOf(const Candidates& candidates)
{
    const std::size_t n = candidates.size();
    ChainCosts costs;
    costs.ahead.assign(n, {});
    costs.behind.assign(n, {});
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t state = 0; state < kStates; ++state) {
            std::size_t before = 0;
            if (k > 0) {
                before = state == 0 ? *std::min_element(costs.ahead[k - 1].begin(), costs.ahead[k - 1].end())
                                    : costs.ahead[k - 1][state - 1];
            } else if (state > 0) {
                before = kNone;
            }
            costs.ahead[k][state] =
                Sum(before, SizeOf(candidates[k][state][SmallerBlend(candidates[k][state])]));
        }
    }
    for (std::size_t k = n; k-- > 0;) {
        for (std::size_t state = 0; state < kStates; ++state) {
            if (k + 1 == n) {
                costs.behind[k][state] = 0;
                continue;
            }
            const auto next = [&](std::size_t s) {
                return Sum(SizeOf(candidates[k + 1][s][SmallerBlend(candidates[k + 1][s])]),
                           costs.behind[k + 1][s]);
            };
            costs.behind[k][state] = std::min(next(0), state + 1 < kStates ? next(state + 1) : kNone);
        }
    }
    return costs;
}

// The smallest chain of candidates: each frame's candidate; empty when some frame has none that
// libwebp encoded.
std::vector<Place> Cheapest(const Candidates& candidates)
{
    const ChainCosts costs = CostsOf(candidates);
    const std::size_t n = candidates.size();
    if (n == 0 || costs.best() == kNone) {
        return {};
    }
    std::vector<Place> chain(n);
    const auto& last = costs.ahead[n - 1];
    std::size_t state = static_cast<std::size_t>(std::min_element(last.begin(), last.end()) - last.begin());
    for (std::size_t k = n; k-- > 0;) {
        chain[k] = {k, state, SmallerBlend(candidates[k][state])};
        if (k > 0 && state == 0) {
            const auto& before = costs.ahead[k - 1];
            state = static_cast<std::size_t>(std::min_element(before.begin(), before.end()) - before.begin());
        } else if (k > 0) {
            --state;
        }
    }
    return chain;
}

// The candidates that may win at another setting: those on a chain that measured at most `slack`
// of its frame's own size above the smallest chain.
std::vector<Place> Contenders(const Candidates& candidates, const std::vector<Place>& chain, double slack)
{
    const ChainCosts costs = CostsOf(candidates);
    const std::size_t best = costs.best();
    std::vector<Place> contenders;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& chosen = candidates[k][chain[k].state][chain[k].blend];
        const double allowed = static_cast<double>(best) + slack * static_cast<double>(SizeOf(chosen));
        for (std::size_t state = 0; state < kStates; ++state) {
            // the smallest frames 0 ... k - 1 before frame k in this state
            const std::size_t ahead = costs.ahead[k][state];
            const std::size_t before =
                ahead == kNone ? kNone
                               : ahead - SizeOf(candidates[k][state][SmallerBlend(candidates[k][state])]);
            for (std::size_t blend = 0; blend < 2; ++blend) {
                const Candidate& candidate = candidates[k][state][blend];
                const std::size_t through = Sum(Sum(before, SizeOf(candidate)), costs.behind[k][state]);
                if (candidate.wanted && through != kNone && static_cast<double>(through) <= allowed) {
                    contenders.push_back({k, state, blend});
                }
            }
        }
    }
    return contenders;
}

// Encodes `places` again with `encoder`, keeping of each candidate's encodings the smaller; a
// candidate that shares another state's canvas takes its bytes.
void EncodeAgain(const Composites& composites, Candidates& candidates, std::vector<Place> places,
                 const FrameEncoder& encoder)
{
    // the strongest effort takes many times as long a pixel, so fewer pixels are worth a thread
    constexpr std::size_t kStrongestCost = 8;
    const std::size_t pixels =
        LargestFirst(candidates, places) * (encoder.method() >= 6 ? kStrongestCost : 1);
    std::vector<Bytes> encoded(places.size());
    SideBySide(places.size(), pixels, places.empty() ? 0 : Area(candidates, places.front()),
               [&](std::size_t j) { encoded[j] = Encode(composites, candidates, places[j], encoder); });
    for (std::size_t j = 0; j < places.size(); ++j) {
        Candidate& candidate = candidates[places[j].k][places[j].state][places[j].blend];
        if (!encoded[j].empty() && encoded[j].size() < SizeOf(candidate)) {
            candidate.webp = std::make_shared<const Bytes>(std::move(encoded[j]));
        }
    }
    ShareSameCanvas(candidates);
}

Result<Bytes> Assemble(const Composites& composites, const Candidates& candidates,
                       const std::vector<Place>& chain)
{
    const auto failure = [] {
        return FailureOf<Bytes>(Failure(ErrorCode::CannotWrite, "libwebp cannot put the animation together"));
    };
    if (chain.empty()) {
        return failure();
    }
    const Candidate& first = candidates[0][chain[0].state][chain[0].blend];
    Result<Bytes> result;
    if (composites.frames.size() == 1 && first.box.width == composites.width &&
        first.box.height == composites.height) {
        result.value = *first.webp; // a still picture
        return result;
    }
    const std::unique_ptr<WebPMux, decltype(&WebPMuxDelete)> mux(WebPMuxNew(), WebPMuxDelete);
    bool ok = mux != nullptr;
    for (std::size_t k = 0; ok && k < chain.size(); ++k) {
        const Candidate& c = candidates[k][chain[k].state][chain[k].blend];
        ok = c.webp != nullptr;
        WebPMuxFrameInfo frame = {};
        frame.bitstream = ok ? WebPData{c.webp->data(), c.webp->size()} : WebPData{};
        frame.x_offset = c.box.left;
        frame.y_offset = c.box.top;
        frame.duration = ShownDelay(composites.frames[k].delay) * 10;
        frame.id = WEBP_CHUNK_ANMF;
        // frame k + 1 in a state past 0 is drawn after this frame has cleared its box
        const bool cleared = k + 1 < chain.size() && chain[k + 1].state > 0;
        frame.dispose_method = cleared ? WEBP_MUX_DISPOSE_BACKGROUND : WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = c.blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
        ok = ok && WebPMuxPushFrame(mux.get(), &frame, 1) == WEBP_MUX_OK;
    }
    const WebPMuxAnimParams params = {0xFFFFFFFFu, 0}; // loops for ever, as the GIF
    ok = ok && WebPMuxSetAnimationParams(mux.get(), &params) == WEBP_MUX_OK &&
         WebPMuxSetCanvasSize(mux.get(), composites.width, composites.height) == WEBP_MUX_OK;
    WebPData data;
    WebPDataInit(&data);
    if (!ok || WebPMuxAssemble(mux.get(), &data) != WEBP_MUX_OK) {
        return failure();
    }
    result.value.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return result;
}

} // namespace

Result<Bytes> EncodeWebPSideBySide(const Composites& composites, const WebPSearch& search)
{
    KeepLargeBlocksInTheHeap();
    Candidates candidates = PlanCandidates(composites);
    EncodeCandidates(composites, candidates, FrameEncoder(search.measure.method, search.measure.quality));
    std::vector<Place> chain = Cheapest(candidates);
    const bool sameSetting =
        search.measure.method == search.final.method && search.measure.quality == search.final.quality;
    if (!chain.empty() && !sameSetting) {
        EncodeAgain(composites, candidates, Contenders(candidates, chain, search.slack),
                    FrameEncoder(search.final.method, search.final.quality));
        chain = Cheapest(candidates);
    }
    return Assemble(composites, candidates, chain);
}

} // namespace loopsmith
