// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_frames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <webp/encode.h>
#include <webp/mux.h>

#include "loopsmith/encode/encoding_memory.h"
#include "loopsmith/encode/frame_plan.h"
#include "loopsmith/encode/webp_frame_encoder.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How a frame meets the canvas before it, its state: 0, the frame before stays; s > 0, the frame
// before, drawn in state s - 1, is disposed of, its box cleared to transparent. Chains of cleared
// frames are followed this far (a pulse that shrinks back clears itself frame after frame), which
// keeps every candidate's box known before any is encoded.
constexpr std::size_t kStates = 8;

struct Candidate {
    Box box;
    bool blend = false;
    Bytes webp; // a single-image WebP of the box; empty when the candidate cannot be drawn
    // the state of this frame whose canvas is the same (the same box cleared), encoded once for
    // both; kStates when none
    std::size_t sameAs = kStates;
};

bool SameBox(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The box of the pixels that differ, its left and top made even as a WebP frame's must be;
// nothing when the frames are equal.
std::optional<Box> ChangedBox(const CanvasView& canvas, const std::vector<Argb>& frame, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    const Box& cleared = canvas.cleared;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        const bool clearedRow = y >= cleared.top && y < cleared.top + cleared.height;
        for (int x = 0; x < width; ++x) {
            const bool clear = canvas.shown == nullptr ||
                               (clearedRow && x >= cleared.left && x < cleared.left + cleared.width);
            const Argb was = clear ? kTransparent : (*canvas.shown)[row + x];
            if (was != frame[row + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    left &= ~1;
    top &= ~1;
    return Box{left, top, right - left + 1, bottom - top + 1};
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

// Each frame's candidates: [k][state][blend].
using Candidates = std::vector<std::array<std::array<Candidate, 2>, kStates>>;

// The box a frame in `state` clears for the next: that of the frame before in state - 1.
Box ClearedBy(const Candidates& candidates, std::size_t k, std::size_t state)
{
    return state == 0 || k == 0 ? Box{} : candidates[k - 1][state - 1][0].box;
}

bool Possible(std::size_t k, std::size_t state)
{
    return state <= k; // the first frame has no frame before it; the second one before it
}

// A state before `state` of frame `k` that clears the same box, so draws on the same canvas;
// kStates when none.
std::size_t EarlierSameState(const Candidates& candidates, std::size_t k, std::size_t state)
{
    for (std::size_t earlier = 1; earlier < state; ++earlier) {
        if (SameBox(ClearedBy(candidates, k, earlier), ClearedBy(candidates, k, state))) {
            return earlier;
        }
    }
    return kStates;
}

// The boxes of every candidate, found before any encoding.
Candidates PlanCandidates(const Composites& composites)
{
    Candidates candidates(composites.frames.size());
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        for (std::size_t state = 0; state < kStates && Possible(k, state); ++state) {
            const std::size_t sameAs = EarlierSameState(candidates, k, state);
            if (sameAs < kStates) {
                candidates[k][state] = candidates[k][sameAs];
                candidates[k][state][0].sameAs = candidates[k][state][1].sameAs = sameAs;
                continue;
            }
            const CanvasView canvas = CanvasBefore(composites, k, ClearedBy(candidates, k, state));
            const Box box =
                ChangedBox(canvas, composites.frames[k].pixels, composites.width, composites.height)
                    .value_or(Box{0, 0, 1, 1});
            for (std::size_t blend = 0; blend < 2; ++blend) {
                candidates[k][state][blend].box = box;
                candidates[k][state][blend].blend = blend != 0;
            }
        }
    }
    return candidates;
}

// Encodes every candidate, as many side by side as the machine has threads.
void EncodeCandidates(const Composites& composites, Candidates& candidates, const FrameEncoder& encoder)
{
    struct Job {
        std::size_t k, state, blend;
    };
    std::vector<Job> jobs;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        for (std::size_t state = 0; state < kStates && Possible(k, state); ++state) {
            for (std::size_t blend = 0; blend < 2 && candidates[k][state][blend].sameAs == kStates; ++blend) {
                jobs.push_back({k, state, blend});
            }
        }
    }
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            const Job& job = jobs[j];
            Candidate& candidate = candidates[job.k][job.state][job.blend];
            const CanvasView canvas =
                CanvasBefore(composites, job.k, ClearedBy(candidates, job.k, job.state));
            candidate.webp = encoder.encode(canvas, composites.frames[job.k].pixels, composites.width,
                                            candidate.box, candidate.blend);
        }
    };
    // as many side by side as the machine has processors and, for the largest box, memory
    std::size_t largest = 0;
    for (const Job& job : jobs) {
        const Box& box = candidates[job.k][job.state][job.blend].box;
        largest =
            std::max(largest, static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    }
    const std::size_t threads =
        EncodingsAtOnce(std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency())),
                        largest * kLibwebpBytesPerPixel);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running share the work
        }
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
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

const Candidate* Smaller(const Candidate& a, const Candidate& b)
{
    if (a.webp.empty()) {
        return b.webp.empty() ? nullptr : &b;
    }
    return b.webp.empty() || a.webp.size() <= b.webp.size() ? &a : &b;
}

// The smallest chain of candidates: a frame in state 0 follows a frame in any state, one in state
// s > 0 a frame in state s - 1, which clears itself. Returns each frame's candidate and whether it
// clears itself for the next.
std::vector<std::pair<const Candidate*, bool>> Cheapest(const Candidates& candidates)
{
    const std::size_t n = candidates.size();
    constexpr std::size_t kNone = SIZE_MAX;
    std::vector<std::array<std::size_t, kStates>> cost(n);
    std::vector<std::array<std::size_t, kStates>> from(n);
    std::vector<std::array<const Candidate*, kStates>> pick(n);
    for (std::size_t k = 0; k < n; ++k) {
        cost[k].fill(kNone);
        pick[k].fill(nullptr);
        for (std::size_t state = 0; state < kStates && Possible(k, state); ++state) {
            const Candidate* c = Smaller(candidates[k][state][0], candidates[k][state][1]);
            if (c == nullptr) {
                continue;
            }
            std::size_t before = 0;
            std::size_t previous = 0;
            if (k > 0 && state == 0) {
                const auto cheapest = std::min_element(cost[k - 1].begin(), cost[k - 1].end());
                before = *cheapest;
                previous = static_cast<std::size_t>(cheapest - cost[k - 1].begin());
            } else if (k > 0) {
                before = cost[k - 1][state - 1];
                previous = state - 1;
            }
            if (before == kNone) {
                continue;
            }
            cost[k][state] = before + c->webp.size();
            from[k][state] = previous;
            pick[k][state] = c;
        }
    }
    std::vector<std::pair<const Candidate*, bool>> chain(n, {nullptr, false});
    if (n == 0) {
        return chain;
    }
    std::size_t state = static_cast<std::size_t>(std::min_element(cost[n - 1].begin(), cost[n - 1].end()) -
                                                 cost[n - 1].begin());
    for (std::size_t k = n; k-- > 0;) {
        chain[k].first = pick[k][state];
        if (k > 0) {
            chain[k - 1].second = state > 0; // frame k drawn after frame k - 1 cleared
        }
        state = from[k][state];
    }
    return chain;
}

} // namespace

Result<Bytes> EncodeWebPSideBySide(const Composites& composites, int method, float quality)
{
    const FrameEncoder encoder(method, quality);
    Candidates candidates = PlanCandidates(composites);
    EncodeCandidates(composites, candidates, encoder);
    const auto chain = Cheapest(candidates);
    Result<Bytes> result;
    if (composites.frames.size() == 1 && chain[0].first != nullptr &&
        chain[0].first->box.width == composites.width && chain[0].first->box.height == composites.height) {
        result.value = chain[0].first->webp; // a still picture
        return result;
    }
    const std::unique_ptr<WebPMux, decltype(&WebPMuxDelete)> mux(WebPMuxNew(), WebPMuxDelete);
    bool ok = mux != nullptr;
    for (std::size_t k = 0; ok && k < chain.size(); ++k) {
        const Candidate* c = chain[k].first;
        if (c == nullptr) {
            ok = false;
            break;
        }
        WebPMuxFrameInfo frame = {};
        frame.bitstream = {c->webp.data(), c->webp.size()};
        frame.x_offset = c->box.left;
        frame.y_offset = c->box.top;
        frame.duration = ShownDelay(composites.frames[k].delay) * 10;
        frame.id = WEBP_CHUNK_ANMF;
        frame.dispose_method = chain[k].second ? WEBP_MUX_DISPOSE_BACKGROUND : WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = c->blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
        ok = WebPMuxPushFrame(mux.get(), &frame, 1) == WEBP_MUX_OK;
    }
    const WebPMuxAnimParams params = {0xFFFFFFFFu, 0}; // loops for ever, as the GIF
    ok = ok && WebPMuxSetAnimationParams(mux.get(), &params) == WEBP_MUX_OK &&
         WebPMuxSetCanvasSize(mux.get(), composites.width, composites.height) == WEBP_MUX_OK;
    WebPData data;
    WebPDataInit(&data);
    if (!ok || WebPMuxAssemble(mux.get(), &data) != WEBP_MUX_OK) {
        return FailureOf<Bytes>(Failure(ErrorCode::CannotWrite, "libwebp cannot put the animation together"));
    }
    result.value.assign(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return result;
}

} // namespace loopsmith
