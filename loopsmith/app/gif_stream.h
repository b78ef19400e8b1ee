// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One GIF read record by record through giflib, image by image: each image's descriptor is known
// before any of its pixels is decoded, its rows are decoded one at a time straight onto a canvas,
// and an image not wanted is skipped without decoding. Nothing but the current row is held.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace loopsmith {

// The most pixels a decoded canvas or image may have: 4096 x 4096, 64 MiB as 32-bit colour.
inline constexpr qint64 kMaxDecodedPixels = qint64(4096) * 4096;

// What an image's graphic control extension declares; the defaults when it has none.
struct ImageControl {
    int disposal = 0;          // 0 ... 7
    int delayHundredths = 0;   // as declared
    int transparentIndex = -1; // -1: no transparent colour
};

class GifStream {
public:
    // Reads up to `wanted` bytes into `buffer`; the count read, 0 at the end or on failure.
    using Reader = std::function<int(std::uint8_t* buffer, int wanted)>;

    // Reads the signature, the logical screen and the global table through `read`; isOpen()
    // says whether that worked.
    explicit GifStream(Reader read);
    ~GifStream();
    GifStream(const GifStream&) = delete;
    GifStream& operator=(const GifStream&) = delete;

    bool isOpen() const;
    // giflib's code of the last failure; 0 when none.
    int error() const;
    // The data does not begin with a GIF signature.
    bool notGif() const;
    // giflib's text for error(), empty when none.
    QString errorText() const;

    // The logical screen's size as declared; 0 x 0 before isOpen().
    QSize screen() const;

    // Reads on to the next image's descriptor (and local table), past the extensions before it;
    // the first graphic control extension since the image before is that image's control.
    // False at the trailer, at the end of the data, or on failure (error() then set).
    bool nextImage();
    // The image reached by nextImage: its place on the screen, whether its rows are interlaced,
    // the colours of its table (its own, else the global one; 0 when there is none) and its
    // control.
    QRect imageRect() const;
    int colorCount() const;
    const ImageControl& control() const { return m_control; }
    // The last graphic control extension before the image (the one Make takes for a frame's
    // own transparency); the defaults when there is none.
    const ImageControl& lastControl() const { return m_lastControl; }
    // The index byte of that last control extension, whether or not its flag says the index is
    // transparent; none when there is no control extension of at least 4 bytes.
    std::optional<int> lastControlIndexByte() const { return m_lastIndexByte; }
    // Gives the image another control, as when the stream starts at its separator and the
    // control that comes before it was read elsewhere.
    void setControl(const ImageControl& control) { m_control = control; }
    // Where the image's separator lies: the bytes read before it since the stream opened.
    std::uint64_t imageStart() const;
    // How many images nextImage has reached so far.
    int imagesRead() const { return m_imagesRead; }

    // Decodes the image's rows one by one and paints those of its pixels that are not the
    // control's transparent index onto `canvas` (32-bit, premultiplied or not), cut to the
    // canvas; an index beyond the table paints black. False on damaged data (error() set);
    // rows painted before the damage stay.
    bool paintImage(QImage& canvas);
    // Reads past the image's data without decoding it; false on failure.
    bool skipImage();

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    ImageControl m_control;
    ImageControl m_lastControl;
    std::optional<int> m_lastIndexByte;
    int m_imagesRead = 0;
    int m_error = 0;
};

// A canvas for frames of `size`: 32-bit premultiplied colour, all transparent; a null image
// when it cannot be allocated.
QImage TransparentCanvas(QSize size);

} // namespace loopsmith
