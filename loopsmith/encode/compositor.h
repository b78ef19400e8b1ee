// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One canvas on which a GIF's images are drawn and disposed of as a browser does, handing each
// frame it shows to a FrameSink.
#include <array>
#include <optional>
#include <vector>

#include <gif_lib.h>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/frame_sink.h"

namespace loopsmith {

// What a graphic control extension says about the image after it.
struct Control {
    int disposal = 0;
    int delay = 0;
    int transparent = -1; // none
};

// A failure of giflib to read the animation, with giflib's reason.
Status GifFailure(ErrorCode code, int error);

class Compositor {
public:
    Compositor(int width, int height, FrameSink& sink)
        : m_width(width),
          m_height(height),
          m_canvas(static_cast<std::size_t>(width) * height, kTransparent),
          m_sink(sink)
    {}

    // Draws the image whose descriptor giflib has just read, then disposes of it. With `decoded`
    // (the image's indices, decoded already, rows in the order its data holds them) its data is
    // only passed over.
    Status drawImage(GifFileType* gif, const Control& control,
                     const std::vector<GifPixelType>* decoded = nullptr);
    // Hands on the last frame.
    Status finish();

private:
    // The colour of every index an image may hold, kTransparent where it draws nothing.
    using Palette = std::array<Argb, 256>;
    void draw(const GifImageDesc& desc, const Palette& palette, int row, const GifPixelType* line);
    // Passes over the image data giflib is at.
    Status skipData(GifFileType* gif);
    void clearBox(const GifImageDesc& desc);
    Status keep(const Control& control);

    int m_width;
    int m_height;
    std::vector<Argb> m_canvas;
    FrameSink& m_sink;
    std::optional<Composite> m_pending; // the last frame, until one that differs follows
};

} // namespace loopsmith
