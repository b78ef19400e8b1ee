// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/optimized_gif.h"

#include <algorithm>

namespace transfold {

namespace {

constexpr int kKeep = 1;    // disposal: leave the image on the canvas
constexpr int kRestore = 3; // disposal: put back what the canvas showed before the image

void PutWord(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// "GIF89a", the logical screen with the global table, and the NETSCAPE2.0 block looping for ever.
QByteArray Head(int width, int height, const GifPalette& global)
{
    QByteArray out("GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    out.append(static_cast<char>(0x80 | 0x70 | (global.bits() - 1))); // a table of 8-bit colours
    out.append('\0');                                                 // background index
    out.append('\0');                                                 // no aspect ratio
    for (int k = 0; k < (1 << global.bits()); ++k) {
        const QRgb c =
            k < static_cast<int>(global.colors.size()) ? global.colors[static_cast<std::size_t>(k)] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    return out;
}

// The graphic control block: disposal, the transparent index when there is one, the delay.
QByteArray Control(int disposal, int transparent, int delay)
{
    QByteArray out("\x21\xF9\x04", 3);
    out.append(static_cast<char>((disposal << 2) | (transparent >= 0 ? 1 : 0)));
    PutWord(out, std::clamp(delay, 0, 65535));
    out.append(static_cast<char>(transparent >= 0 ? transparent : 0));
    out.append('\0');
    return out;
}

} // namespace

OptimizedGif::OptimizedGif(std::vector<AnimationFrame> timeline, int pictures, bool widest,
                           std::size_t workers)
    : m_timeline(std::move(timeline)),
      m_pictures(pictures),
      m_widest(widest),
      m_workers(std::max<std::size_t>(workers, 1)),
      m_images(m_timeline.size()),
      m_disposal(m_timeline.size(), kKeep),
      m_equalToBefore(static_cast<std::size_t>(std::max(pictures, 0)), false)
{}

OptimizedGif::~OptimizedGif() = default;

bool OptimizedGif::launch(QImage before, QImage now, std::size_t position, QImage restoredBefore)
{
    while (m_jobs.size() >= m_workers) {
        if (!take()) {
            return false;
        }
    }
    Job job;
    job.position = position;
    job.image = std::async(std::launch::async, OptimizeGifImage, before, now, m_global, m_widest);
    if (!restoredBefore.isNull()) {
        job.restored =
            std::async(std::launch::async, OptimizeGifImage, restoredBefore, now, m_global, m_widest);
    }
    m_jobs.push_back(std::move(job));
    return true;
}

// The oldest image being encoded takes its place; where a restoring disposal of the image before
// makes it smaller, that image is disposed so.
bool OptimizedGif::take()
{
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    std::optional<GifStoredImage> image = job.image.get();
    if (job.restored.valid()) {
        std::optional<GifStoredImage> restored = job.restored.get();
        if (restored && image && restored->bytes.size() < image->bytes.size()) {
            image = std::move(restored);
            m_disposal[job.position - 1] = kRestore;
        }
    }
    m_failed = m_failed || !image;
    m_images[job.position] = std::move(image);
    return !m_failed;
}

bool OptimizedGif::add(const GifIndexedFrame& frame)
{
    const bool fits = frame.width > 0 && frame.height > 0 && frame.width <= kGifMaxSide &&
                      frame.height <= kGifMaxSide && !frame.table.empty() && frame.table.size() <= 256 &&
                      frame.pixels.size() == static_cast<std::size_t>(frame.width) * frame.height;
    m_failed = m_failed || !fits || m_added >= m_pictures ||
               (m_added > 0 && (frame.width != m_previous.width() || frame.height != m_previous.height()));
    if (m_failed) {
        m_jobs.clear();
        return false;
    }
    const QImage now = ColorsOf(frame);
    const auto k = static_cast<std::size_t>(m_added++);
    if (k == 0) {
        m_global = GlobalPaletteOf(now);
    } else {
        m_equalToBefore[k] = now == m_previous;
    }
    bool good = launch(m_previous, now, k);
    // on a bounce's way back picture k - 1 follows picture k; after the last picture it may follow
    // the canvas put back to picture k - 1 itself
    const std::size_t back = 2 * static_cast<std::size_t>(m_pictures) - 1 - k;
    if (good && k >= 2 && back < m_timeline.size() && m_timeline[back].picture == static_cast<int>(k) - 1) {
        const bool turn = back == k + 1;
        good = launch(now, m_previous, back, turn ? m_previous : QImage());
    }
    m_previous = now;
    return good;
}

QByteArray OptimizedGif::finish()
{
    while (!m_failed && !m_jobs.empty()) {
        take();
    }
    if (m_failed || m_added < m_pictures || m_pictures == 0 || m_images.size() != m_timeline.size()) {
        m_jobs.clear();
        return {};
    }
    QByteArray out = Head(m_previous.width(), m_previous.height(), m_global);
    const std::vector<StoredFrame> stored = MergeEqualNeighbours(m_timeline, m_equalToBefore);
    for (std::size_t s = 0; s < stored.size(); ++s) {
        const std::size_t p = stored[s].position;
        const std::optional<GifStoredImage>& image = m_images[p];
        if (!image) {
            return {};
        }
        // a restoring disposal was chosen for the image that follows in the timeline; when that
        // one was joined to this, the next stored image was made over this picture, kept
        const bool nextStored = s + 1 == stored.size() || stored[s + 1].position == p + 1;
        out += Control(nextStored ? m_disposal[p] : kKeep, image->transparent, stored[s].delay);
        out += image->bytes;
    }
    out.append('\x3B'); // the trailer
    m_images.clear();
    m_failed = true; // the images are given away
    return out;
}

} // namespace transfold
