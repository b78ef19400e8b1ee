// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/compositor.h"

#include <algorithm>
#include <string>

#include "loopsmith/encode/row_order.h"

namespace loopsmith {
namespace {

// Draws each image on one canvas, passes on the picture it shows, and then disposes of the image
// to prepare the canvas for the next. One frame is held back in m_pending so that equal neighbours
// can be joined; it reaches the sink when a frame that cannot join it arrives, or through finish,
// which must follow the last image. giflib reads the stream in order, so each image's data has to
// be consumed even when its pixels are already known.
constexpr int kLongestGifDelay = 65535;

} // namespace

Status GifFailure(ErrorCode code, int error)
{
    // giflib names only the errors it knows; a stream it gave up on without one has no name
    const char* text = GifErrorString(error);
    return Failure(code,
                   std::string("giflib cannot read the animation: ") +
                       (text != nullptr ? text : "its data is damaged (" + std::to_string(error) + ")"));
}

// Reads the compressed blocks without decoding them until giflib reports the end with a null
// block, which leaves it at the next record.
Status Compositor::skipData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) {
        return GifFailure(ErrorCode::Truncated, gif->Error);
    }
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) {
            return GifFailure(ErrorCode::Truncated, gif->Error);
        }
    }
    return {};
}

void Compositor::draw(const GifImageDesc& desc, const Palette& palette, int row, const GifPixelType* line)
{
    const int y = desc.Top + row;
    if (y >= m_height) {
        return;
    }
    // Clips to the canvas: on a width of 100, an image at 90 that is 20 wide draws only its first
    // 10 pixels. An image wholly outside draws nothing.
    const int right = std::min(m_width, desc.Left + desc.Width);
    Argb* target = m_canvas.data() + static_cast<std::size_t>(y) * m_width;
    for (int x = desc.Left; x < right; ++x) {
        const Argb color = palette[line[x - desc.Left]];
        if (color != kTransparent) {
            target[x] = color;
        }
    }
}

void Compositor::clearBox(const GifImageDesc& desc)
{
    const int right = std::min(m_width, desc.Left + desc.Width);
    const int bottom = std::min(m_height, desc.Top + desc.Height);
    for (int y = desc.Top; y < bottom; ++y) {
        for (int x = desc.Left; x < right; ++x) {
            m_canvas[static_cast<std::size_t>(y) * m_width + x] = kTransparent;
        }
    }
}

// The canvas as this frame shows it, joined with the frame before when they are equal.
Status Compositor::keep(const Control& control)
{
    // Delays are added as shown, so 5 joined with 1 gives 5 + 10 = 15. A sum is at least 4, so
    // ShownDelay leaves it unchanged when a further frame joins.
    if (m_pending && m_pending->pixels == m_canvas) {
        const int sum = ShownDelay(m_pending->delay) + ShownDelay(control.delay);
        // Equal frames whose sum is too long, such as 65530 + 10, stay separate.
        if (sum <= kLongestGifDelay) {
            m_pending->delay = sum;
            return {};
        }
    }
    // The earlier frame must be handed on before m_pending is overwritten.
    Status taken = finish();
    m_pending = Composite{m_canvas, control.delay};
    return taken;
}

Status Compositor::finish()
{
    if (!m_pending) {
        return {};
    }
    Status taken = m_sink.take(std::move(*m_pending));
    // A moved-from optional still counts as holding a value, so without the reset a second finish
    // would hand on a frame already given away.
    m_pending.reset();
    return taken;
}

Status Compositor::drawImage(GifFileType* gif, const Control& control,
                             const std::vector<GifPixelType>* decoded)
{
    const GifImageDesc& desc = gif->Image;
    // The image's own table takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr) {
        return Failure(ErrorCode::NoImage, "an image of the animation has no colour table");
    }
    const bool restore = control.disposal == 3 || control.disposal == 4;
    // Copied before anything is drawn, and only for the disposals that need it, since it is a
    // whole canvas.
    const std::vector<Argb> before = restore ? m_canvas : std::vector<Argb>{};
    if (desc.Width > 0 && desc.Height > 0) {
        // the transparent colour, and any index beyond the table, draw nothing
        Palette palette{};
        for (int index = 0; index < std::min(map->ColorCount, 256); ++index) {
            const GifColorType& c = map->Colors[index];
            // Opaque black is 0xFF000000 and so differs from kTransparent. With no transparent
            // colour the index is -1, which matches no entry.
            palette[static_cast<std::size_t>(index)] =
                index == control.transparent ? kTransparent
                                             : kOpaque | (Argb{c.Red} << 16) | (Argb{c.Green} << 8) | c.Blue;
        }
        // Gives the picture row for each stored row; an interlaced image of 8 rows stores them as
        // 0, 4, 2, 6, 1, 3, 5, 7.
        const std::vector<int> rows = RowOrder(desc.Height, desc.Interlace);
        if (decoded != nullptr) {
            if (Status passed = skipData(gif); !passed.ok()) {
                return passed;
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                draw(desc, palette, rows[i], decoded->data() + i * static_cast<std::size_t>(desc.Width));
            }
        } else {
            std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
            for (const int row : rows) {
                if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
                    return GifFailure(ErrorCode::Truncated, gif->Error);
                }
                draw(desc, palette, row, line.data());
            }
        }
    } else if (Status passed = skipData(gif); !passed.ok()) {
        return passed;
    }
    // Must come before the disposal, which changes the canvas only for the images that follow.
    if (Status kept = keep(control); !kept.ok()) {
        return kept;
    }
    if (control.disposal == 2) {
        clearBox(desc);
    } else if (restore) {
        m_canvas = before;
    }
    return {};
}

} // namespace loopsmith
