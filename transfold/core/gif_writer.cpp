// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/gif_writer.h"

#include <algorithm>

#include <gif_lib.h>

namespace transfold {

namespace {

// Builds a GIF in memory by handing frames to giflib, whose write callback appends each encoded
// piece to the writer's byte array. The first add() opens the encoder and writes the screen,
// global table and optional loop block; later ones go through the same checks but bring a local
// table. All add() calls belong before finish(), which closes the encoder and hands the bytes
// over.
int AppendToArray(GifFileType* gif, const GifByteType* data, int size)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

// giflib's colour map of the table, padded with black to a power of two entries, at least 2.
ColorMapObject* MakeMap(const GifIndexedFrame& frame)
{
    // Starting at 1 gives even a one-colour table 2 entries; 5 colours end at bits = 3, so 8
    // entries.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(frame.table.size())) {
        ++bits;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t k = 0; k < frame.table.size(); ++k) {
        entries[k] = {frame.table[k][0], frame.table[k][1], frame.table[k][2]};
    }
    // giflib copies the entries, so the vector may go; the caller frees the map with
    // GifFreeMapObject.
    return GifMakeMapObject(1 << bits, entries.data());
}

bool PutImage(GifFileType* gif, const GifIndexedFrame& frame, const ColorMapObject* localMap)
{
    if (EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, localMap) != GIF_OK) {
        return false;
    }
    for (int y = 0; y < frame.height; ++y) {
        // The row offset is widened before multiplying, since width times height may pass the
        // range of int.
        auto* row =
            const_cast<GifByteType*>(frame.pixels.data()) + static_cast<std::ptrdiff_t>(y) * frame.width;
        if (EGifPutLine(gif, row, frame.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

// The application extension that makes a player loop: NETSCAPE2.0, sub-block 1, count 0 (for ever).
bool PutLoopForEver(GifFileType* gif)
{
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool Fits(const GifIndexedFrame& frame)
{
    // PutImage reads rows without bounds checks and relies on this pixel count.
    return frame.width > 0 && frame.height > 0 && frame.width <= kGifMaxSide && frame.height <= kGifMaxSide &&
           frame.pixels.size() == static_cast<std::size_t>(frame.width) * frame.height &&
           !frame.table.empty() && frame.table.size() <= 256;
}

} // namespace

GifWriter::GifWriter(bool loopForEver) : m_loop(loopForEver) {}

GifWriter::~GifWriter()
{
    // Reached with an open encoder only when finish() was not called. Closing may still append to
    // m_bytes, which outlives this body.
    if (m_gif != nullptr) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
    }
}

// Opens giflib's encoder on the bytes with the screen of `first` and its global table.
bool GifWriter::open(const GifIndexedFrame& first)
{
    ColorMapObject* map = MakeMap(first);
    if (map == nullptr) {
        return false;
    }
    int error = 0;
    // giflib keeps the address of m_bytes, so the writer must stay where it is while the encoder
    // is open.
    m_gif = EGifOpen(&m_bytes, AppendToArray, &error);
    bool good = m_gif != nullptr;
    if (good) {
        // The version goes out with the screen descriptor, so it is set before that; extension
        // blocks need GIF89a.
        EGifSetGifVersion(m_gif, true);
        good = EGifPutScreenDesc(m_gif, first.width, first.height, 8, 0, map) == GIF_OK &&
               (!m_loop || PutLoopForEver(m_gif));
    }
    GifFreeMapObject(map);
    m_width = first.width;
    m_height = first.height;
    return good;
}

bool GifWriter::putDelay(int delay)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) == GIF_OK;
}

bool GifWriter::add(const GifIndexedFrame& frame, std::optional<int> delay)
{
    const bool first = m_images.empty();
    // The order matters: the frame is checked before open() uses it, and open() must have set
    // m_gif before putDelay() writes to it.
    m_failed = m_failed || !Fits(frame) || (!first && (frame.width != m_width || frame.height != m_height)) ||
               (first && !open(frame)) || (delay && !putDelay(*delay));
    if (m_failed) {
        return false;
    }
    ColorMapObject* local = first ? nullptr : MakeMap(frame);
    const qsizetype start = m_bytes.size();
    m_failed = (!first && local == nullptr) || !PutImage(m_gif, frame, local);
    GifFreeMapObject(local);
    m_images.emplace_back(start, m_bytes.size() - start);
    return !m_failed;
}

QByteArray GifWriter::finish()
{
    if (m_gif == nullptr) {
        return {};
    }
    int error = 0;
    const bool closed = EGifCloseFile(m_gif, &error) == GIF_OK;
    // Cleared even when closing failed, so that the destructor does not close the encoder again.
    m_gif = nullptr;
    if (!closed || m_failed) {
        return {};
    }
    return std::exchange(m_bytes, QByteArray());
}

} // namespace transfold
