// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/encode/encoded_make.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <future>
#include <new>
#include <system_error>

#include "loopsmith/core/atomic_file.h"
#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/rounding.h"
#include "loopsmith/encode/composites.h"
#include "loopsmith/encode/encoding_memory.h"
#include "loopsmith/encode/gif_optimizer.h"
#include "loopsmith/encode/webp_gif_rival.h"
#include "loopsmith/encode/webp_writer.h"

namespace loopsmith {
namespace {

using Bytes = std::vector<std::uint8_t>;

EncodedStatus FromStatus(MakeStatus status)
{
    EncodedStatus encoded;
    static_cast<MakeStatus&>(encoded) = std::move(status);
    return encoded;
}

// Make's status carrying `status`, about no frame in particular.
MakeStatus AboutNoFrameStatus(Status status)
{
    MakeStatus made;
    static_cast<Status&>(made) = std::move(status);
    return made;
}

// A failure to store the join's frames again, saying so.
MakeStatus AboutJoin(Status status)
{
    status.message = "cannot store the joined frames again: " + status.message;
    return AboutNoFrameStatus(std::move(status));
}

// A WebP shows a delay of 0 or 1 as browsers play it in a GIF, and says so.
void WarnShortDelays(const std::vector<FrameEntry>& frames, std::vector<std::string>& warnings)
{
    for (std::size_t row = 0; row < frames.size(); ++row) {
        const auto delay = RoundToInt16(LeadingNumberValue(frames[row].delayText));
        if (delay && *delay >= 0 && *delay <= 1) {
            warnings.push_back("frame " + std::to_string(row + 1) + " (" + frames[row].path + "): delay " +
                               std::to_string(*delay) +
                               ": browsers play a delay of 0 or 1 as 10 hundredths; written as 10 (100 ms)");
        }
    }
}

// The optimised GIF of `composites`, or `join` itself when that is no larger.
EncodedStatus OptimizedOrJoin(const Composites& composites, Effort effort, Bytes& join, Bytes& out)
{
    Result<Bytes> optimized = OptimizeGif(composites, effort);
    EncodedStatus status;
    if (!optimized.ok()) {
        status.warnings.push_back(optimized.message + "; the frames are joined as they are");
    }
    if (optimized.ok() && optimized.value.size() < join.size()) {
        out = std::move(optimized.value);
        status.written = OutputKind::OptimizedGif;
    } else {
        out = std::move(join);
        status.written = OutputKind::PlainGif;
    }
    status.bytes = out.size();
    return status;
}

std::string Mebibytes(std::size_t bytes)
{
    return std::to_string((bytes + (std::size_t{1} << 20) - 1) >> 20) + " MiB";
}

// The composited frames fail when storing them again would take more memory than the machine
// gives an encoding, before any of it is taken; a WebP's frames may take half of it, libwebp's
// encodings running beside them the other half (EncodingsAtOnce).
Status CheckMemory(const Composites& composites, OutputKind kind)
{
    const std::size_t pixels = composites.frames.size() * static_cast<std::size_t>(composites.width) *
                               static_cast<std::size_t>(composites.height);
    const std::size_t perPixel = kind == OutputKind::WebP ? kWebPBytesPerPixel : kGifBytesPerPixel;
    const std::size_t needed = pixels * perPixel;
    const std::size_t allowed = kind == OutputKind::WebP ? MemoryForEncoding() / 2 : MemoryForEncoding();
    if (needed <= allowed) {
        return {};
    }
    return Failure(ErrorCode::CannotWrite,
                   std::to_string(composites.frames.size()) + " different frames of " +
                       std::to_string(composites.width) + " x " + std::to_string(composites.height) +
                       " would take about " + Mebibytes(needed) + " of memory, more than the " +
                       Mebibytes(allowed) +
                       " an encoding may take here; make the plain join, or use fewer or smaller frames");
}

// A plain GIF's size beside the WebP (PlainGifBytes, until `enough`), on a thread of its own when
// one can be had.
std::future<std::size_t> PlainGifBeside(const Composites& composites, const std::atomic<std::size_t>& enough)
{
    const auto plain = [&composites, &enough] { return PlainGifBytes(composites, enough); };
    try {
        return std::async(std::launch::async, plain);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, plain);
    }
}

EncodedStatus EncodeFromJoin(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             const EncodeOptions& encode, Bytes& join, Bytes& out)
{
    Result<Composites> composites = CompositeFrames(join);
    if (!composites.ok()) {
        return FromStatus(AboutJoin(std::move(composites)));
    }
    if (Status memory = CheckMemory(composites.value, encode.kind); !memory.ok()) {
        return FromStatus(AboutJoin(std::move(memory)));
    }
    if (encode.kind == OutputKind::OptimizedGif) {
        return OptimizedOrJoin(composites.value, encode.effort, join, out);
    }
    // a plain GIF's size counted beside the WebP, until it is past what could beat it; a quick GIF
    // then, to say when an optimised one would be smaller, searched only when the plain one comes
    // near enough for the search to win
    std::atomic<std::size_t> enough = SIZE_MAX;
    auto plain = PlainGifBeside(composites.value, enough);
    Result<Bytes> webp = EncodeWebP(composites.value, encode.effort);
    if (!webp.ok()) {
        enough = 0;
        plain.wait();
        return FromStatus(AboutJoin(std::move(webp)));
    }
    enough = static_cast<std::size_t>(static_cast<double>(webp.value.size()) / kSearchedGifAtLeast);
    const std::size_t quickGif = plain.get() < enough ? QuickOptimizedGifBytes(composites.value) : 0;
    EncodedStatus status;
    out = std::move(webp.value);
    status.written = OutputKind::WebP;
    status.bytes = out.size();
    const std::size_t gifBytes = quickGif > 0 ? std::min(quickGif, join.size()) : join.size();
    if (gifBytes < out.size()) {
        status.smallerGifBytes = gifBytes;
    }
    if (options.warnShortDelays) {
        WarnShortDelays(frames, status.warnings);
    }
    return status;
}

} // namespace

OutputKind KindForOutput(const std::filesystem::path& output, bool optimize)
{
    // the name's own end, so that a file named ".webp" (which has no extension of its own) is a
    // WebP too, as its name says
    std::string name = output.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.ends_with(".webp")) {
        return OutputKind::WebP;
    }
    return optimize ? OutputKind::OptimizedGif : OutputKind::PlainGif;
}

EncodedStatus EncodeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                              const EncodeOptions& encode, Bytes& out)
{
    out.clear();
    MakeOptions joinOptions = options;
    joinOptions.warnShortDelays = options.warnShortDelays && encode.kind != OutputKind::WebP;
    Bytes join;
    MakeStatus joined = BuildAnimation(frames, joinOptions, join);
    if (!joined.ok() || encode.kind == OutputKind::PlainGif) {
        EncodedStatus status = FromStatus(std::move(joined));
        out = std::move(join);
        status.bytes = out.size();
        return status;
    }
    EncodedStatus status;
    try {
        status = EncodeFromJoin(frames, options, encode, join, out);
    } catch (const std::bad_alloc&) {
        status = FromStatus(AboutJoin(Failure(ErrorCode::CannotWrite, "out of memory")));
    } catch (const std::system_error& error) {
        status = FromStatus(AboutJoin(Failure(ErrorCode::CannotWrite, error.what())));
    }
    if (!status.ok()) {
        out.clear();
        return status;
    }
    joined.warnings.insert(joined.warnings.end(), status.warnings.begin(), status.warnings.end());
    status.warnings = std::move(joined.warnings);
    return status;
}

namespace {

// The frames encoded and written whole through the file `open` opens in `AtomicFile`; nothing is
// opened when encoding fails, and a failed write or commit leaves no output.
template <typename Open>
EncodedStatus EncodeAndWrite(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             const EncodeOptions& encode, Open open)
{
    Bytes bytes;
    EncodedStatus status = EncodeAnimation(frames, options, encode, bytes);
    if (!status.ok()) {
        return status;
    }
    AtomicFile file;
    if (Status opened = open(file); !opened.ok()) {
        return FromStatus(AboutNoFrameStatus(std::move(opened)));
    }
    if (!file.write(bytes)) {
        return FromStatus(AboutNoFrameStatus(file.lastFailure()));
    }
    if (Status committed = file.commit(); !committed.ok()) {
        return FromStatus(AboutNoFrameStatus(std::move(committed)));
    }
    return status;
}

} // namespace

EncodedStatus MakeEncoded(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          const EncodeOptions& encode, const std::filesystem::path& output)
{
    if (encode.kind == OutputKind::PlainGif) {
        return FromStatus(MakeAnimation(frames, options, output));
    }
    return EncodeAndWrite(frames, options, encode, [&](AtomicFile& file) { return file.open(output); });
}

EncodedStatus MakeEncodedInto(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                              const EncodeOptions& encode, int fd, const std::string& name)
{
    if (encode.kind == OutputKind::PlainGif) {
        return FromStatus(MakeAnimationInto(frames, options, fd, name));
    }
    return EncodeAndWrite(frames, options, encode,
                          [&](AtomicFile& file) { return file.openStream(fd, name); });
}

std::string SmallerGifNote(const EncodedStatus& status)
{
    return "an optimised GIF of these frames would be smaller: " +
           std::to_string(status.smallerGifBytes.value_or(0)) + " bytes against this WebP's " +
           std::to_string(status.bytes);
}

} // namespace loopsmith
