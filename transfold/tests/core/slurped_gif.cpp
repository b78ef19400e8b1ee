// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/core/slurped_gif.h"

#include <algorithm>
#include <cstring>

namespace transfold::test {

SlurpedGif::SlurpedGif(const QByteArray& bytes) : m_source{&bytes}
{
    // giflib keeps this address as UserData for readBytes, so the object must not move while the
    // file is open.
    m_file = DGifOpen(&m_source, readBytes, &m_error);
    if (m_file != nullptr && DGifSlurp(m_file) != GIF_OK) {
        // Copied before the close, which frees the struct that holds it.
        m_error = m_file->Error;
        int ignored = 0;
        DGifCloseFile(m_file, &ignored);
        m_file = nullptr;
    }
}

SlurpedGif::~SlurpedGif()
{
    if (m_file != nullptr) {
        int ignored = 0;
        DGifCloseFile(m_file, &ignored);
    }
}

int SlurpedGif::readBytes(GifFileType* gif, GifByteType* out, int n)
{
    auto* source = static_cast<Source*>(gif->UserData);
    // Cuts a request at the end of the bytes: asked for 255 with 10 left, it copies and returns
    // 10, and giflib takes the short count as a failed read.
    const qsizetype k = std::min<qsizetype>(n, source->bytes->size() - source->at);
    std::memcpy(out, source->bytes->constData() + source->at, static_cast<std::size_t>(k));
    source->at += k;
    return static_cast<int>(k);
}

} // namespace transfold::test
