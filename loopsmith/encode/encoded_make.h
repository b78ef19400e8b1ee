// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Make with the animation stored again: an optimised GIF or a lossless animated WebP showing
// what the byte-for-byte join shows, frame by frame.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loopsmith/core/make.h"
#include "loopsmith/encode/effort.h"

namespace loopsmith {

enum class OutputKind {
    PlainGif,     // the files' image data joined byte for byte (Make's own)
    OptimizedGif, // the join's frames stored again, as small as the search finds
    WebP          // the join's frames as a lossless animated WebP
};

// The kind an output name asks for: WebP for a name ending in ".webp" in any letter case, else
// an optimised GIF when `optimize`, else the plain join.
OutputKind KindForOutput(const std::filesystem::path& output, bool optimize);

struct EncodeOptions {
    OutputKind kind = OutputKind::PlainGif;
    Effort effort = Effort::Default;
};

// What a make gave: Make's status, the kind written (PlainGif when an optimised GIF would not
// have been smaller than the join, which is then written instead), its size in bytes (0 for a
// plain join written straight to its file), and, for a WebP, when a GIF of the same frames would
// have been smaller, the size of one found by a quick search (QuickOptimizedGifBytes, searched
// only when a plain GIF of the frames, PlainGifBytes, comes near the WebP) or of the plain join,
// whichever is smaller.
struct EncodedStatus : MakeStatus {
    OutputKind written = OutputKind::PlainGif;
    std::size_t bytes = 0;
    std::optional<std::size_t> smallerGifBytes;
};

// The animation of `frames` as `encode` asks, in `out` (empty on failure). The join is built as
// BuildAnimation builds it, with its failures and warnings; a WebP's warnings about short delays
// say that they are written as 10 hundredths. The join's frames that cannot be stored again
// (cut short, an image without a colour table, too large) fail with the cause; nothing is written.
EncodedStatus EncodeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                              const EncodeOptions& encode, std::vector<std::uint8_t>& out);

// The same written to `output` as MakeAnimation writes (a PlainGif is MakeAnimation itself):
// through a temporary file renamed over the target only when complete, an earlier file untouched
// on failure.
EncodedStatus MakeEncoded(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          const EncodeOptions& encode, const std::filesystem::path& output);

// The same written into the open descriptor `fd`, which stays open; `name` stands for it in messages.
EncodedStatus MakeEncodedInto(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                              const EncodeOptions& encode, int fd, const std::string& name);

// "an optimised GIF of these frames would be smaller: 1234 bytes against this WebP's 5678"
std::string SmallerGifNote(const EncodedStatus& status);

} // namespace loopsmith
