// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/core/animation_decoding.h"

#include <cmath>
#include <cstring>

#include <QHash>

#include <gif_lib.h>
#include <webp/demux.h>

#include "transfold/tests/core/slurped_gif.h"

namespace transfold::test {

namespace {

// Turns encoded GIF and WebP bytes back into whole-canvas RGB32 pictures with delays in hundredths
// of a second, so that tests compare what is displayed rather than how it is stored. Both decoders
// fill a DecodedAnimation and set ok only after the last frame, so a failed read may leave some
// frames behind. Shown then joins equal neighbours, which makes two files that split the same
// display time differently compare equal, and Psnr measures how far the colours drifted.
int LoopCountOf(const SavedImage& image)
{
    // The name block and the data block after it are read as a pair, so the loop stops one short
    // of the end.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& name = image.ExtensionBlocks[e];
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1) {
            // Low byte first: data bytes 1, 44, 1 give 44 | 256 = 300 loops.
            return data.Bytes[1] | (data.Bytes[2] << 8);
        }
    }
    return -1;
}

} // namespace

DecodedAnimation DecodeGif(const QByteArray& bytes)
{
    DecodedAnimation out;
    const SlurpedGif read(bytes);
    GifFileType* gif = read.file();
    if (gif == nullptr) {
        out.error = GifErrorString(read.error());
        return out;
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage& saved = gif->SavedImages[k];
        // giflib hangs the extensions that precede an image on that image, and the loop block
        // stands before the first.
        if (k == 0) {
            out.loopCount = LoopCountOf(saved);
        }
        GraphicsControlBlock control{};
        // Without a control block no index may count as transparent; left at zero, this would hide
        // colour 0.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        const bool controlled = DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK;
        const ColorMapObject* map = saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = saved.ImageDesc;
        // Taken before drawing, because DISPOSE_PREVIOUS needs the pixels this image is about to
        // cover.
        const QImage before = canvas.copy();
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = saved.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) {
                    continue; // the canvas shows through
                }
                // An index past the end of the map draws black instead of reading beyond the
                // table.
                const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
        // -1 keeps an image without a control block apart from one with a delay of 0.
        out.delays.push_back(controlled ? control.DelayTime : -1);
        // Stored before the disposal below, which changes only what the next image is drawn over.
        out.frames.push_back(canvas.copy());
        // what the next image is drawn over: the image's box cleared to the background (black
        // here, as the canvas starts) or put back as it was, else the canvas as it stands
        const QRect box(d.Left, d.Top, d.Width, d.Height);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (control.DisposalMode == DISPOSE_BACKGROUND) {
                    canvas.setPixel(x, y, qRgb(0, 0, 0));
                } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
                    canvas.setPixel(x, y, before.pixel(x, y));
                }
            }
        }
    }
    out.ok = true;
    return out;
}

DecodedAnimation DecodeWebP(const QByteArray& bytes)
{
    DecodedAnimation out;
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA; // a little-endian RGB32 pixel's byte order
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) {
        out.error = "WebPAnimDecoderNew refused the file";
        return out;
    }
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    out.loopCount = static_cast<int>(info.loop_count);
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
            out.error = "WebPAnimDecoderGetNext failed";
            WebPAnimDecoderDelete(decoder);
            return out;
        }
        // This QImage only wraps the decoder's own buffer, which the next call reuses; the
        // conversion below makes the copy that is kept.
        const QImage frame(pixels, static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height),
                           static_cast<int>(info.canvas_width) * 4, QImage::Format_ARGB32);
        out.frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        // Timestamps are frame ends in milliseconds from the start: 2000 then 2100 give delays of
        // 200 and 10.
        out.delays.push_back((timestamp - previous) / 10);
        previous = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
    out.ok = true;
    return out;
}

// googletest calls this for failure messages; a size and a hash tell pictures apart without
// dumping their pixels.
void PrintTo(const ShownPicture& shown, std::ostream* out)
{
    *out << shown.picture.width() << "x" << shown.picture.height() << " picture (sum "
         << qHashBits(shown.picture.constBits(), static_cast<std::size_t>(shown.picture.sizeInBytes()))
         << ") for " << shown.hundredths << " hundredths";
}

std::vector<ShownPicture> Shown(const std::vector<QImage>& frames, const std::vector<int>& delays)
{
    std::vector<ShownPicture> out;
    for (std::size_t k = 0; k < frames.size() && k < delays.size(); ++k) {
        // Compared with the last picture kept, so a run of any length joins: A A B with 200, 10,
        // 10 gives A 210, B 10, while A B A stays three.
        if (!out.empty() && out.back().picture == frames[k]) {
            out.back().hundredths += delays[k];
        } else {
            out.push_back({frames[k], delays[k]});
        }
    }
    return out;
}

std::vector<ShownPicture> Shown(const DecodedAnimation& animation)
{
    return Shown(animation.frames, animation.delays);
}

double Psnr(const QImage& a, const QImage& b)
{
    // Pictures of different sizes get the lowest score, so a test's minimum fails instead of
    // pixels being read out of range.
    if (a.size() != b.size()) {
        return 0;
    }
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += d * d;
            }
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    // Every channel off by 1 gives an MSE of 1 and about 48.1 dB; equal pictures would divide by
    // zero.
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace transfold::test
