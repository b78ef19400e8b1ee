// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_animation.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QRect>

#include <gif_lib.h>

namespace loopsmith {
namespace {

// A canvas above 16 Mi pixels, or frames above 64 Mi pixels together (256 MiB of ARGB32), is
// refused rather than held in memory.
constexpr qint64 kMaxCanvasPixels = qint64(16) << 20;
constexpr qint64 kMaxTotalPixels = qint64(64) << 20;

// The read position that giflib hands back through UserData. The offset never passes the end of
// the bytes, as ReadFromMemory adds only what it has copied, so the subtraction there cannot wrap.
// The object must outlive the handle that reads from it.
struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t left = input->bytes.size() - input->offset;
    // A request beyond the end is cut: with 10 bytes left and 255 wanted, 10 are copied and
    // returned, and giflib takes the short count as a failed read. A negative request counts as 0.
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
    if (count > 0) {
        std::memcpy(buffer, input->bytes.data() + input->offset, count);
    }
    input->offset += count;
    return static_cast<int>(count);
}

// Closes the giflib handle on every way out of DecodeAnimation. Closing also frees the saved
// images, so a result must hold its own pixels and no pointer into them.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Makes a failed result, whose frames stay empty. A gifError of 0 means that giflib gave no
// reason; a code that giflib has no text for likewise leaves the bare description.
DecodedAnimation Fault(AnimationFault fault, int gifError)
{
    DecodedAnimation result;
    result.fault = fault;
    result.message = describe(fault);
    const char* reason = gifError != 0 ? GifErrorString(gifError) : nullptr;
    if (reason != nullptr) {
        result.message += QStringLiteral(" (") + QString::fromUtf8(reason) + QStringLiteral(")");
    }
    return result;
}

QRgb TableColor(const ColorMapObject* table, int index)
{
    // The index is a raster byte, 0 to 255, while a table may be shorter: index 7 in a table of 4
    // colours comes out black.
    if (table == nullptr || index >= table->ColorCount) {
        return qRgb(0, 0, 0);
    }
    const GifColorType& entry = table->Colors[index];
    return qRgb(entry.Red, entry.Green, entry.Blue);
}

// Paints the opaque pixels of `image` onto `canvas`, cut to the canvas.
void PaintImage(QImage& canvas, const SavedImage& image, const ColorMapObject* table, int transparentIndex)
{
    const GifImageDesc& desc = image.ImageDesc;
    // An image at left 90 and 20 wide on a canvas 100 wide paints columns 90 to 99. One wholly
    // outside gives an empty rectangle, and the loops do not run.
    const QRect area = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & canvas.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        // The raster keeps the image's declared width even where the canvas cuts it, so rows step
        // by desc.Width and columns count from desc.Left.
        const GifByteType* source = image.RasterBits + std::size_t(y - desc.Top) * std::size_t(desc.Width);
        for (int x = area.left(); x <= area.right(); ++x) {
            const int index = source[x - desc.Left];
            // NO_TRANSPARENT_COLOR is -1, which no raster byte equals, so a frame without a
            // transparent colour paints each of its pixels.
            if (index != transparentIndex) {
                line[x] = TableColor(table, index);
            }
        }
    }
}

// Reads the first saved image when the screen is empty, so the caller must have checked that there
// is one. An image 20 wide at left 5 then gives a canvas 25 wide; no side is below 1.
QSize CanvasSize(const GifFileType& gif)
{
    if (gif.SWidth > 0 && gif.SHeight > 0) {
        return {gif.SWidth, gif.SHeight};
    }
    const GifImageDesc& first = gif.SavedImages[0].ImageDesc;
    return {std::max(first.Left + first.Width, 1), std::max(first.Top + first.Height, 1)};
}

} // namespace

QString describe(AnimationFault fault)
{
    switch (fault) {
    case AnimationFault::None: return QCoreApplication::translate("loopsmith", "no fault");
    case AnimationFault::NotGif: return QCoreApplication::translate("loopsmith", "not a GIF file");
    case AnimationFault::Damaged: return QCoreApplication::translate("loopsmith", "the GIF data is damaged");
    case AnimationFault::NoImage: return QCoreApplication::translate("loopsmith", "the GIF holds no image");
    case AnimationFault::TooLarge: return QCoreApplication::translate("loopsmith", "too large to preview");
    }
    return {};
}

DecodedAnimation DecodeAnimation(std::span<const std::uint8_t> bytes, std::size_t maxFrames)
{
    MemoryInput input{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) {
        return Fault(AnimationFault::NotGif, error);
    }
    // This decodes the images of the whole file; maxFrames limits only how many are painted. On
    // failure the error code is read while the handle is still open.
    if (DGifSlurp(gif.get()) != GIF_OK) {
        return Fault(AnimationFault::Damaged, gif->Error);
    }
    if (gif->ImageCount <= 0 || gif->SavedImages == nullptr) {
        return Fault(AnimationFault::NoImage, 0);
    }
    const QSize size = CanvasSize(*gif);
    const qint64 canvasPixels = qint64(size.width()) * size.height();
    std::size_t count = static_cast<std::size_t>(gif->ImageCount);
    if (maxFrames > 0) {
        count = std::min(count, maxFrames);
    }
    // The products are taken in 64 bits, since two 16-bit sides can overflow an int. A canvas of
    // 1000 x 1000 passes with 67 frames (67,000,000 pixels) and is refused with 68, as the limit
    // is 67,108,864.
    if (canvasPixels > kMaxCanvasPixels || canvasPixels * qint64(count) > kMaxTotalPixels) {
        return Fault(AnimationFault::TooLarge, 0);
    }
    QImage canvas(size, QImage::Format_ARGB32);
    if (canvas.isNull()) {
        return Fault(AnimationFault::TooLarge, 0);
    }
    canvas.fill(Qt::transparent);
    DecodedAnimation result;
    result.frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // A frame without a graphics control block keeps these values: no disposal, delay 0 and no
        // transparent colour.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), static_cast<int>(i), &control);
        const ColorMapObject* table =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        // disposal 3 puts back the canvas as it was before this frame
        const QImage before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas.copy() : QImage();
        PaintImage(canvas, image, table, control.TransparentColor);
        // The frame is stored before its disposal, which only prepares the canvas for the next
        // frame.
        result.frames.push_back({canvas.copy(), control.DelayTime, control.DisposalMode,
                                 control.TransparentColor != NO_TRANSPARENT_COLOR});
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // browsers restore the frame's area to the page behind the animation, not to the
            // screen's background colour
            const GifImageDesc& desc = image.ImageDesc;
            const QRect area = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & canvas.rect();
            for (int y = area.top(); y <= area.bottom(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                // right() is the last column inside the area, hence the + 1: an area at left 10
                // and 5 wide clears columns 10 to 14.
                std::fill(line + area.left(), line + area.right() + 1, qRgba(0, 0, 0, 0));
            }
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    return result;
}

// Declared delays of 0 and 1 give 100 ms, while 2 gives 20 ms and 7 gives 70 ms.
int PlayedDelayMs(int hundredths)
{
    return (hundredths <= 1 ? 10 : hundredths) * 10;
}

} // namespace loopsmith
