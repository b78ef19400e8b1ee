// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/webp_frames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <webp/encode.h>
#include <webp/mux.h>

#include "loopsmith/encode/frame_plan.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How a frame meets the canvas before it.
enum class Before {
    Kept,   // the frame before stays
    Cleared // the frame before is disposed of, its box cleared to transparent
};

// The canvas a frame is drawn on, read in place: the frame before (none for the first, a
// transparent canvas), with `cleared` (when not empty) cleared to transparent.
struct CanvasView {
    const std::vector<Argb>* shown = nullptr;
    Box cleared;
    int width = 0;

    Argb at(int x, int y) const
    {
        if (shown == nullptr || (x >= cleared.left && x < cleared.left + cleared.width && y >= cleared.top &&
                                 y < cleared.top + cleared.height)) {
            return kTransparent;
        }
        return (*shown)[static_cast<std::size_t>(y) * width + x];
    }
};

struct Candidate {
    Box box;
    bool blend = false;
    Bytes webp; // a single-image WebP of the box; empty when the candidate cannot be drawn
};

// The box of the pixels that differ, its left and top made even as a WebP frame's must be;
// nothing when the frames are equal.
std::optional<Box> ChangedBox(const CanvasView& canvas, const std::vector<Argb>& frame, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (canvas.at(x, y) != frame[row + x]) {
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

class FrameEncoder {
public:
    FrameEncoder(int method, float quality) : m_method(method), m_quality(quality) {}

    // The box of `frame` as a lossless WebP; when `blend`, pixels the canvas shows already are
    // left transparent, and nothing when a pixel must turn transparent, which blending cannot do.
    Bytes encode(const CanvasView& canvas, const std::vector<Argb>& frame, int width, const Box& box,
                 bool blend) const;

private:
    int m_method;
    float m_quality;
};

Bytes FrameEncoder::encode(const CanvasView& canvas, const std::vector<Argb>& frame, int width,
                           const Box& box, bool blend) const
{
    WebPConfig config;
    WebPPicture picture;
    if (WebPConfigInit(&config) == 0 || WebPPictureInit(&picture) == 0) {
        return {};
    }
    config.lossless = 1;
    config.method = m_method;
    config.quality = m_quality;
    picture.use_argb = 1;
    picture.width = box.width;
    picture.height = box.height;
    if (WebPPictureAlloc(&picture) == 0) {
        return {};
    }
    const std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owned(&picture, WebPPictureFree);
    for (int y = 0; y < box.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(box.top + y) * width + box.left;
        std::uint32_t* out = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
        for (int x = 0; x < box.width; ++x) {
            const Argb now = frame[row + x];
            const Argb was = canvas.at(box.left + x, box.top + y);
            if (blend && now == kTransparent && was != kTransparent) {
                return {};
            }
            out[x] = blend && now == was ? kTransparent : now;
        }
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool encoded = WebPEncode(&config, &picture) != 0;
    Bytes out = encoded ? Bytes(writer.mem, writer.mem + writer.size) : Bytes{};
    WebPMemoryWriterClear(&writer);
    return out;
}

// The canvas frame `k` is drawn on: the frame before, kept or with its box cleared.
CanvasView CanvasBefore(const Composites& composites, std::size_t k, Before before, const Box& previousBox)
{
    CanvasView view;
    view.width = composites.width;
    if (k > 0) {
        view.shown = &composites.frames[k - 1].pixels;
        view.cleared = before == Before::Cleared ? previousBox : Box{};
    }
    return view;
}

// Each frame's candidates: [k][before][blend]. A frame drawn after a cleared one is measured only
// for a frame before that was itself drawn after a kept one, which keeps the boxes independent.
using Candidates = std::vector<std::array<std::array<Candidate, 2>, 2>>;

// The boxes of every candidate, found before any encoding.
Candidates PlanCandidates(const Composites& composites)
{
    const int width = composites.width;
    const int height = composites.height;
    Candidates candidates(composites.frames.size());
    Box keptBox; // the box of the frame before, drawn after a kept frame
    for (std::size_t k = 0; k < composites.frames.size(); ++k) {
        for (const Before before : {Before::Kept, Before::Cleared}) {
            if (k == 0 && before == Before::Cleared) {
                continue;
            }
            const CanvasView canvas = CanvasBefore(composites, k, before, keptBox);
            const Box box =
                ChangedBox(canvas, composites.frames[k].pixels, width, height).value_or(Box{0, 0, 1, 1});
            for (int blend = 0; blend < 2; ++blend) {
                candidates[k][static_cast<std::size_t>(before)][static_cast<std::size_t>(blend)].box = box;
                candidates[k][static_cast<std::size_t>(before)][static_cast<std::size_t>(blend)].blend =
                    blend != 0;
            }
        }
        keptBox = candidates[k][0][0].box;
    }
    return candidates;
}

// Encodes every candidate, as many side by side as the machine has threads.
void EncodeCandidates(const Composites& composites, Candidates& candidates, const FrameEncoder& encoder)
{
    struct Job {
        std::size_t k;
        int before;
        int blend;
    };
    std::vector<Job> jobs;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        for (int before = 0; before < (k == 0 ? 1 : 2); ++before) {
            for (int blend = 0; blend < 2; ++blend) {
                jobs.push_back({k, before, blend});
            }
        }
    }
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            const Job& job = jobs[j];
            const Box& keptBox = job.k > 0 ? candidates[job.k - 1][0][0].box : Box{};
            Candidate& candidate =
                candidates[job.k][static_cast<std::size_t>(job.before)][static_cast<std::size_t>(job.blend)];
            const CanvasView canvas =
                CanvasBefore(composites, job.k, static_cast<Before>(job.before), keptBox);
            candidate.webp = encoder.encode(canvas, composites.frames[job.k].pixels, composites.width,
                                            candidate.box, candidate.blend);
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

const Candidate* Smaller(const Candidate& a, const Candidate& b)
{
    if (a.webp.empty()) {
        return b.webp.empty() ? nullptr : &b;
    }
    return b.webp.empty() || a.webp.size() <= b.webp.size() ? &a : &b;
}

// The smallest chain: each frame after a kept frame (drawn after either) or after a cleared one
// (drawn after a kept one); returns the candidate of each frame and whether it clears itself.
std::vector<std::pair<const Candidate*, bool>> Cheapest(const Candidates& candidates)
{
    const std::size_t n = candidates.size();
    constexpr std::size_t kNone = SIZE_MAX;
    // cost[k][s]: bytes of frames 0 ... k with frame k drawn after a kept (0) or cleared (1) frame
    std::vector<std::array<std::size_t, 2>> cost(n, {kNone, kNone});
    std::vector<std::array<int, 2>> from(n, {0, 0});
    std::vector<std::array<const Candidate*, 2>> pick(n, {nullptr, nullptr});
    for (std::size_t k = 0; k < n; ++k) {
        for (int s = 0; s < (k == 0 ? 1 : 2); ++s) {
            const Candidate* c = Smaller(candidates[k][static_cast<std::size_t>(s)][0],
                                         candidates[k][static_cast<std::size_t>(s)][1]);
            if (c == nullptr) {
                continue;
            }
            std::size_t before = 0;
            int previous = 0;
            if (k > 0) {
                // after a kept frame: the frame before in either state; after a cleared one: kept
                before = cost[k - 1][0];
                if (s == 0 && cost[k - 1][1] < before) {
                    before = cost[k - 1][1];
                    previous = 1;
                }
                if (before == kNone) {
                    continue;
                }
            }
            cost[k][static_cast<std::size_t>(s)] = before + c->webp.size();
            from[k][static_cast<std::size_t>(s)] = previous;
            pick[k][static_cast<std::size_t>(s)] = c;
        }
    }
    std::vector<std::pair<const Candidate*, bool>> chain(n, {nullptr, false});
    int s = n > 1 && cost[n - 1][1] < cost[n - 1][0] ? 1 : 0;
    for (std::size_t k = n; k-- > 0;) {
        chain[k].first = pick[k][static_cast<std::size_t>(s)];
        const int previous = from[k][static_cast<std::size_t>(s)];
        if (k > 0) {
            chain[k - 1].second = s == 1; // frame k drawn after a cleared frame k - 1
        }
        s = previous;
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
