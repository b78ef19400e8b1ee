// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// giflib's whole reading of a GIF held in memory, closed when it goes.
#include <QByteArray>

#include <gif_lib.h>

namespace transfold::test {

class SlurpedGif {
public:
    // Opens `bytes`, which outlive this, and reads every image (DGifOpen, then DGifSlurp).
    explicit SlurpedGif(const QByteArray& bytes);
    ~SlurpedGif();
    SlurpedGif(const SlurpedGif&) = delete;
    SlurpedGif& operator=(const SlurpedGif&) = delete;

    // The file as giflib read it, owned by this; null when giflib could not open or read it.
    GifFileType* file() const { return m_file; }
    // giflib's code for why file() is null; GifErrorString() names it.
    int error() const { return m_error; }

private:
    struct Source {
        const QByteArray* bytes;
        qsizetype at = 0;
    };
    static int readBytes(GifFileType* gif, GifByteType* out, int n);

    Source m_source;
    GifFileType* m_file = nullptr;
    int m_error = 0;
};

} // namespace transfold::test
