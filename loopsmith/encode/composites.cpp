// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/composites.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include <gif_lib.h>

namespace loopsmith {
namespace {

constexpr int kLongestGifDelay = 65535;

struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int length)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), input->bytes.size() - input->at);
    std::memcpy(into, input->bytes.data() + input->at, count);
    input->at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// What a graphic control extension says about the image after it.
struct Control {
    int disposal = 0;
    int delay = 0;
    int transparent = -1; // none
};

Control ReadControl(const GifByteType* block)
{
    // block[0] is the length (4), then the packed byte, the delay (low byte first), the index
    Control control;
    if (block[0] < 4) {
        return control;
    }
    control.disposal = (block[1] >> 2) & 0x07;
    control.delay = block[2] | (block[3] << 8);
    control.transparent = (block[1] & 0x01) != 0 ? block[4] : -1;
    return control;
}

Status GifFailure(ErrorCode code, int error)
{
    return Failure(code, std::string("giflib cannot read the animation: ") + GifErrorString(error));
}

// Reads an extension; a graphic control extension goes into `control`.
Status ReadExtension(GifFileType* gif, Control& control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
        return GifFailure(ErrorCode::Truncated, gif->Error);
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        control = ReadControl(block);
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
            return GifFailure(ErrorCode::Truncated, gif->Error);
        }
    }
    return {};
}

// The rows of an interlaced image in the order its data holds them: every eighth from 0, every
// eighth from 4, every fourth from 2, every second from 1.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// Where composited frames go: kept in a Composites, or compared with one as they come, so that
// a check holds no more than two frames.
class FrameSink {
public:
    explicit FrameSink(Composites& store) : m_store(&store) {}
    explicit FrameSink(const Composites& expected) : m_expected(&expected) {}

    Status take(Composite frame)
    {
        if (m_store != nullptr) {
            if ((m_store->frames.size() + 1) * frame.pixels.size() > kMostCompositePixels) {
                return Failure(ErrorCode::CannotRead,
                               "the animation's frames are too large to composite in memory");
            }
            m_store->frames.push_back(std::move(frame));
            return {};
        }
        const std::vector<Composite>& frames = m_expected->frames;
        m_same = m_same && m_count < frames.size() && frames[m_count].pixels == frame.pixels &&
                 frames[m_count].delay == frame.delay;
        ++m_count;
        return {};
    }
    // For a check: every expected frame came, and no other.
    bool same() const { return m_same && m_count == m_expected->frames.size(); }

private:
    Composites* m_store = nullptr;
    const Composites* m_expected = nullptr;
    std::size_t m_count = 0;
    bool m_same = true;
};

class Compositor {
public:
    Compositor(int width, int height, FrameSink& sink)
        : m_width(width),
          m_height(height),
          m_canvas(static_cast<std::size_t>(width) * height, kTransparent),
          m_sink(sink)
    {}

    // Draws the image whose descriptor giflib has just read, then disposes of it.
    Status drawImage(GifFileType* gif, const Control& control);
    // Hands on the last frame.
    Status finish();

private:
    void draw(const GifImageDesc& desc, const ColorMapObject& map, int transparent, int row,
              const std::vector<GifPixelType>& line);
    void clearBox(const GifImageDesc& desc);
    Status keep(const Control& control);

    int m_width;
    int m_height;
    std::vector<Argb> m_canvas;
    FrameSink& m_sink;
    std::optional<Composite> m_pending; // the last frame, until one that differs follows
};

void Compositor::draw(const GifImageDesc& desc, const ColorMapObject& map, int transparent, int row,
                      const std::vector<GifPixelType>& line)
{
    const int y = desc.Top + row;
    if (y >= m_height) {
        return;
    }
    const int right = std::min(m_width, desc.Left + desc.Width);
    Argb* target = m_canvas.data() + static_cast<std::size_t>(y) * m_width;
    for (int x = desc.Left; x < right; ++x) {
        const int index = line[static_cast<std::size_t>(x - desc.Left)];
        if (index == transparent || index >= map.ColorCount) {
            continue;
        }
        const GifColorType& c = map.Colors[index];
        target[x] = kOpaque | (Argb{c.Red} << 16) | (Argb{c.Green} << 8) | c.Blue;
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
    if (m_pending && m_pending->pixels == m_canvas) {
        const int sum = ShownDelay(m_pending->delay) + ShownDelay(control.delay);
        if (sum <= kLongestGifDelay) {
            m_pending->delay = sum;
            return {};
        }
    }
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
    m_pending.reset();
    return taken;
}

Status Compositor::drawImage(GifFileType* gif, const Control& control)
{
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr) {
        return Failure(ErrorCode::NoImage, "an image of the animation has no colour table");
    }
    const bool restore = control.disposal == 3 || control.disposal == 4;
    const std::vector<Argb> before = restore ? m_canvas : std::vector<Argb>{};
    if (desc.Width > 0 && desc.Height > 0) {
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        for (const int row : RowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
                return GifFailure(ErrorCode::Truncated, gif->Error);
            }
            draw(desc, *map, control.transparent, row, line);
        }
    } else {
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
    }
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

Status ReadImages(GifFileType* gif, Compositor& compositor)
{
    Control control;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            return GifFailure(ErrorCode::Truncated, gif->Error);
        }
        if (record == TERMINATE_RECORD_TYPE) {
            return compositor.finish();
        }
        if (record == EXTENSION_RECORD_TYPE) {
            if (Status read = ReadExtension(gif, control); !read.ok()) {
                return read;
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) {
                return GifFailure(ErrorCode::Truncated, gif->Error);
            }
            if (Status drawn = compositor.drawImage(gif, control); !drawn.ok()) {
                return drawn;
            }
            control = Control{};
        }
    }
}

// Opens `gif`, checks its screen and composites its frames into `sink`.
Status CompositeInto(std::span<const std::uint8_t> gif, FrameSink& sink, int& width, int& height)
{
    MemoryInput input{gif};
    int error = 0;
    GifHandle file(DGifOpen(&input, ReadFromMemory, &error));
    if (!file) {
        return GifFailure(ErrorCode::NotGif, error);
    }
    width = file->SWidth;
    height = file->SHeight;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels == 0 || pixels > kMostCompositePixels) {
        return Failure(ErrorCode::NoImage, "the animation's screen is empty or too large");
    }
    Compositor compositor(width, height, sink);
    return ReadImages(file.get(), compositor);
}

} // namespace

bool ShowsFrames(std::span<const std::uint8_t> gif, const Composites& expected)
{
    FrameSink sink(expected);
    int width = 0;
    int height = 0;
    return CompositeInto(gif, sink, width, height).ok() && width == expected.width &&
           height == expected.height && sink.same();
}

int ShownDelay(int delay)
{
    return delay <= 1 ? 10 : delay;
}

Result<Composites> CompositeFrames(std::span<const std::uint8_t> gif)
{
    Result<Composites> result;
    FrameSink sink(result.value);
    if (Status read = CompositeInto(gif, sink, result.value.width, result.value.height); !read.ok()) {
        return FailureOf<Composites>(std::move(read));
    }
    if (result.value.frames.empty()) {
        return FailureOf<Composites>(Failure(ErrorCode::NoImage, "the animation holds no image"));
    }
    return result;
}

} // namespace loopsmith
