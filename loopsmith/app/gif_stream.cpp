// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_stream.h"

#include <algorithm>
#include <vector>

#include <gif_lib.h>

#include "loopsmith/encode/row_order.h"

namespace loopsmith {

// Walks a GIF through giflib's sequential decoder, with a Reader as the source of bytes. Handle is
// the user data giflib passes to each read, so it sits behind a unique_ptr, where its address
// stays fixed while the file is open. nextImage stops just after an image's descriptor; paintImage
// or skipImage must then consume that image's data before nextImage is called again. A giflib
// failure leaves its code in m_error, while the trailer ends the walk with false and m_error
// untouched.
struct GifStream::Handle {
    Reader read;
    std::uint64_t consumed = 0; // bytes read so far
    std::uint64_t imageStart = 0;
    GifFileType* gif = nullptr;

    static int Read(GifFileType* gif, GifByteType* buffer, int wanted)
    {
        auto* handle = static_cast<Handle*>(gif->UserData);
        const int count = wanted > 0 ? handle->read(buffer, wanted) : 0;
        // A negative count adds nothing here, as the cast would turn it into a huge unsigned
        // number; giflib still gets the count as it came.
        handle->consumed += static_cast<std::uint64_t>(std::max(count, 0));
        return count;
    }
    ~Handle()
    {
        if (gif != nullptr) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

GifStream::GifStream(Reader read) : m_handle(std::make_unique<Handle>())
{
    // Set before DGifOpen, which already calls Read for the signature and the logical screen.
    m_handle->read = std::move(read);
    m_handle->gif = DGifOpen(m_handle.get(), Handle::Read, &m_error);
}

GifStream::~GifStream() = default;

bool GifStream::isOpen() const
{
    return m_handle->gif != nullptr;
}

int GifStream::error() const
{
    return m_error;
}

bool GifStream::notGif() const
{
    return m_error == D_GIF_ERR_NOT_GIF_FILE;
}

QString GifStream::errorText() const
{
    const char* text = m_error != 0 ? GifErrorString(m_error) : nullptr;
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

QSize GifStream::screen() const
{
    return isOpen() ? QSize(m_handle->gif->SWidth, m_handle->gif->SHeight) : QSize(0, 0);
}

bool GifStream::nextImage()
{
    GifFileType* gif = m_handle->gif;
    if (gif == nullptr) {
        return false;
    }
    // Cleared for each image, so that a control read for one image does not carry over to a next
    // one that declares none.
    m_control = ImageControl{};
    m_lastControl = ImageControl{};
    m_lastIndexByte.reset();
    bool controlSeen = false;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            m_error = gif->Error;
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            // giflib has just consumed the separator byte to learn the record type, so the image
            // starts one byte back: with 800 bytes consumed, it lies at offset 799.
            m_handle->imageStart = m_handle->consumed - 1;
            if (DGifGetImageDesc(gif) != GIF_OK) {
                m_error = gif->Error;
                return false;
            }
            ++m_imagesRead;
            return true;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
            m_error = gif->Error;
            return false;
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            // a block of another length than 4 declares nothing
            m_lastControl = ImageControl{};
            // the first sub-block: its length, then packed flags, the delay's two bytes, the index
            m_lastIndexByte = block[0] >= 4 ? std::optional<int>(block[4]) : std::nullopt;
            if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                m_lastControl = {gcb.DisposalMode, gcb.DelayTime, gcb.TransparentColor};
            }
            // Of two control extensions before an image, m_control keeps the first and
            // m_lastControl the second. A first one of the wrong length counts too and leaves
            // m_control at the defaults.
            if (!controlSeen) {
                m_control = m_lastControl;
            }
            controlSeen = true;
        }
        // The remaining sub-blocks must be read up to the null block, or the next record type
        // would be taken from the middle of this extension.
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
                m_error = gif->Error;
                return false;
            }
        }
    }
}

std::uint64_t GifStream::imageStart() const
{
    return m_handle->imageStart;
}

QRect GifStream::imageRect() const
{
    // Needs an open stream, as gif is not checked for null; the values are those of the image
    // nextImage reached last.
    const GifImageDesc& desc = m_handle->gif->Image;
    return {desc.Left, desc.Top, desc.Width, desc.Height};
}

int GifStream::colorCount() const
{
    const GifFileType* gif = m_handle->gif;
    const ColorMapObject* table = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    return table != nullptr ? table->ColorCount : 0;
}

bool GifStream::paintImage(QImage& canvas)
{
    GifFileType* gif = m_handle->gif;
    const GifImageDesc& desc = gif->Image;
    // There are no rows to paint, but the image's data still lies in the stream and has to be
    // passed.
    if (desc.Width <= 0 || desc.Height <= 0) {
        return skipImage();
    }
    const ColorMapObject* table = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    // the table's colours as the canvas holds them; indices beyond it paint black
    std::vector<QRgb> colors(256, qRgb(0, 0, 0));
    // The vector has 256 entries whatever the table's size, so each 8-bit pixel value is a valid
    // index into it.
    for (int i = 0; table != nullptr && i < std::min(table->ColorCount, 256); ++i) {
        const GifColorType& entry = table->Colors[i];
        colors[static_cast<std::size_t>(i)] = qRgb(entry.Red, entry.Green, entry.Blue);
    }
    // In canvas coordinates: an image 10 wide at left 95 on a canvas 100 wide covers columns 95 to
    // 99, and column 97 takes row[2]. With no overlap the rectangle is empty and each row is
    // passed over below.
    const QRect area = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & canvas.rect();
    std::vector<GifPixelType> row(static_cast<std::size_t>(desc.Width));
    for (const int y : RowOrder(desc.Height, desc.Interlace)) {
        // Rows off the canvas are decoded too, because the compressed data can only be read in
        // sequence.
        if (DGifGetLine(gif, row.data(), desc.Width) != GIF_OK) {
            m_error = gif->Error;
            return false;
        }
        const int canvasY = desc.Top + y;
        if (canvasY < area.top() || canvasY > area.bottom()) {
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(canvasY));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int index = row[static_cast<std::size_t>(x - desc.Left)];
            // With transparentIndex at -1 no index matches and each pixel is painted. The colours
            // are opaque, so their value is the same premultiplied or not.
            if (index != m_control.transparentIndex) {
                line[x] = colors[static_cast<std::size_t>(index)];
            }
        }
    }
    return true;
}

// Steps over the compressed sub-blocks up to the null block that ends them. The codes inside are
// not interpreted, so damage within them goes unnoticed here, unlike in paintImage.
bool GifStream::skipImage()
{
    GifFileType* gif = m_handle->gif;
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) {
        m_error = gif->Error;
        return false;
    }
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) != GIF_OK) {
            m_error = gif->Error;
            return false;
        }
    }
    return true;
}

QImage TransparentCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (!canvas.isNull()) {
        // A new QImage's pixels are uninitialised, and paintImage leaves those it does not paint
        // as they were.
        canvas.fill(Qt::transparent);
    }
    return canvas;
}

} // namespace loopsmith
