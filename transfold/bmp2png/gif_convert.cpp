// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/gif_convert.h"

#include <deque>
#include <optional>

#include "transfold/bmp2png/bmp_input.h"
#include "transfold/bmp2png/png_convert.h"
#include "transfold/core/gif_frames.h"
#include "transfold/core/native_name.h"

namespace bmp2png {

namespace {

using transfold::kGifMaxSide;

// Decoded pictures held at once while files are converted side by side: more files are read ahead
// only while those in hand stay below this, so that a few small bitmaps that each decode to the
// largest picture taken are converted one after the other rather than all at once.
constexpr qint64 kPicturesInFlightBytes = 256LL * 1048576;

// Callers test each side separately, so 70000 x 10 is refused for its width alone. The text has %2
// twice and one arg() fills both, which leaves %3 and %4 for the picture's size.
Status TooLarge(const QImage& image, const QString& name)
{
    return Status{StatusCode::Unsupported,
                  QStringLiteral("%1: a GIF holds at most %2 x %2 pixels, the picture has %3 x %4")
                      .arg(name)
                      .arg(kGifMaxSide)
                      .arg(image.width())
                      .arg(image.height())};
}

// The GIF file of the indexed picture, or the failure naming `name`.
Result<GifEncoding> Encoded(const std::optional<transfold::GifIndexedFrame>& indexed, const QString& name)
{
    if (!indexed) {
        return Status{StatusCode::Unwritable,
                      QStringLiteral("%1: cannot choose the GIF's colours").arg(name)};
    }
    GifEncoding encoding;
    encoding.colors = static_cast<int>(indexed->table.size());
    encoding.exact = indexed->exact;
    encoding.bytes = transfold::EncodeGifImage(*indexed);
    // An empty result is how a failed encoding shows itself, so it must not reach the writer as a
    // file.
    if (encoding.bytes.isEmpty()) {
        return Status{StatusCode::Unwritable, QStringLiteral("%1: cannot encode the GIF").arg(name)};
    }
    return encoding;
}

// A file read and its colours being chosen in a thread of their own; `read` holds the failure
// when there is nothing to choose.
struct PendingGif {
    QString bmpPath;
    QString gifPath;
    Result<QImage> read = QImage();
    std::future<std::optional<transfold::GifIndexedFrame>> indexed;
};

// The first half of a conversion: reads on the calling thread and leaves only the choice of
// colours to the future. Each early return stores a failure in `read` and leaves `indexed` without
// a result to wait for, so `read` must be checked before get() is called.
PendingGif StartGif(const QString& bmpPath)
{
    PendingGif pending;
    pending.bmpPath = bmpPath;
    pending.gifPath = GifPathFor(bmpPath);
    // Compared as absolute names and before reading, so that an input already ending in .gif is
    // not overwritten by its own conversion.
    if (transfold::AbsoluteName(pending.gifPath) == transfold::AbsoluteName(bmpPath)) {
        pending.read = Status{StatusCode::SameName,
                              QStringLiteral("%1: its GIF name is the file itself; left alone").arg(bmpPath)};
        return pending;
    }
    pending.read = ReadBmp(bmpPath);
    if (!pending.read.ok()) {
        return pending;
    }
    const QImage& image = pending.read.value();
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide) {
        pending.read = TooLarge(image, bmpPath);
        return pending;
    }
    pending.indexed = transfold::IndexForGifAsync(image);
    return pending;
}

// The second half: waits for the colours, encodes and writes. A future gives its result once, so
// this may be called only once for each PendingGif.
Result<Conversion> FinishGif(PendingGif& pending)
{
    if (!pending.read.ok()) {
        return Status(pending.read);
    }
    const Result<GifEncoding> encoded = Encoded(pending.indexed.get(), pending.bmpPath);
    if (!encoded.ok()) {
        return Status(encoded);
    }
    if (const Status written = WriteConverted(pending.bmpPath, pending.gifPath, encoded.value().bytes);
        !written.ok()) {
        return written;
    }
    const QImage& bmp = pending.read.value();
    Conversion result;
    result.outputPath = pending.gifPath;
    // For example "420x336, GIF, 256 colours, dithered"; the last word is left out when every
    // colour was kept.
    result.description = QStringLiteral("%1x%2, GIF, %3 colours%4")
                             .arg(bmp.width())
                             .arg(bmp.height())
                             .arg(encoded.value().colors)
                             .arg(encoded.value().exact ? QString() : QStringLiteral(", dithered"));
    return result;
}

} // namespace

QString GifPathFor(const QString& bmpPath)
{
    return WithSuffix(bmpPath, QStringLiteral(".gif"));
}

Result<GifEncoding> EncodeGif(const QImage& image, const QString& name)
{
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide) {
        return TooLarge(image, name);
    }
    // Waits at once, so for the caller this is an ordinary blocking call.
    return Encoded(transfold::IndexForGifAsync(image).get(), name);
}

Result<Conversion> ConvertFileToGif(const QString& bmpPath)
{
    PendingGif pending = StartGif(bmpPath);
    return FinishGif(pending);
}

// Keeps a queue of started files in input order. Each turn fills the back as far as the limits
// allow, then finishes the front, which is file k because one file leaves per turn. A slow file at
// the front therefore holds back the reports of later ones whose colours are ready.
void ConvertFilesToGif(const QStringList& bmpPaths,
                       const std::function<void(int, const Result<Conversion>&)>& done)
{
    const qsizetype workers = transfold::GifWorkerCount();
    const auto held = [](const PendingGif& pending) {
        // A failed read holds no pixels, but its entry still takes a place in the queue so that
        // its failure is reported in order.
        return pending.read.ok() ? static_cast<qint64>(pending.read.value().sizeInBytes()) : qint64{0};
    };
    std::deque<PendingGif> running;
    qint64 heldBytes = 0;
    qsizetype started = 0;
    for (qsizetype k = 0; k < bmpPaths.size(); ++k) {
        // The byte limit is tested before a file is read, so the total can pass it: with four
        // workers and pictures of 100 MB, the third starts at 200 MB and the fourth waits at 300
        // MB. An empty queue ignores the limit, so that one huge picture still gets its turn and
        // front() below has an entry, given at least one worker.
        while (started < bmpPaths.size() && static_cast<qsizetype>(running.size()) < workers &&
               (running.empty() || heldBytes < kPicturesInFlightBytes)) {
            running.push_back(StartGif(bmpPaths[started++]));
            heldBytes += held(running.back());
        }
        // Taken off while the entry still has its picture, so that the amount equals what was
        // added when it started.
        heldBytes -= held(running.front());
        const Result<Conversion> result = FinishGif(running.front());
        // Frees the picture before done() is called; the result is a separate object and stays
        // valid.
        running.pop_front();
        done(static_cast<int>(k), result);
    }
}

} // namespace bmp2png
