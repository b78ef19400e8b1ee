// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Make: joins single-image GIF files into one looping animated GIF, byte for byte. The output is
// the first file's head, the looping block, then per frame a control block and its body, then
// the trailer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loopsmith/core/result.h"

namespace loopsmith {

struct FrameEntry {
    std::string path;      // full path, UTF-8
    std::string delayText; // hundredths of a second, read as its leading-number value
};

// Which frames are drawn with a transparent colour, and which colour.
enum class TransparencyRule {
    // No frame has a transparent colour, nor does any later image of an animated input.
    None,
    // Each frame keeps what its own file declares: the flag 0x09 and the file's index when the
    // file's last graphic control extension before its image sets the transparent-colour flag,
    // else 0x08 (disposal 2, no transparent colour) and index 0.
    AsDeclared,
    // Every frame is transparent at its file's index as written: the index byte of its last
    // control extension before its image, taken even when that extension's transparency flag is
    // off, and 0 for a file without one.
    EachIndex,
    // Every frame is transparent at one chosen index.
    ChosenIndex
};

struct Transparency {
    TransparencyRule rule = TransparencyRule::EachIndex;
    std::uint8_t index = 0; // the chosen index; read under ChosenIndex only
};

// Builds the transparency that a front end's choices ask for: `rule` with, when the chosen-index
// option is taken, its text `indexText`, read as its leading-number value rounded half to even.
// A given text is checked under every rule (and used under ChosenIndex only): one that begins
// with no number (an empty box, say) or rounds outside 0 ... 255 gives BadIndex
// "<box> \"<text>\" is not a whole number from 0 to 255", `box` naming where the text came from
// ("--index", "the Index box's text"). ChosenIndex without a text takes index 0.
Result<Transparency> ChooseTransparency(TransparencyRule rule, const std::optional<std::string>& indexText,
                                        const std::string& box);

struct MakeOptions {
    // As ChooseTransparency built it; its failure is Make's, before any file is read.
    Result<Transparency> transparency;
    // A warning for each frame whose delay is 0 or 1 hundredth, which browsers play as 10.
    bool warnShortDelays = false;
};

// The 8-byte graphic control extension of one frame: disposal 2 and the transparency flag
// when transparency is on, else 0 in the flags and index bytes.
std::array<std::uint8_t, 8> MakeControlBlock(std::int16_t delay, std::uint8_t index, bool transparent);

// The 19-byte NETSCAPE2.0 block that makes the animation loop for ever.
const std::array<std::uint8_t, 19>& LoopingBlock();

// What Make gives: the engine's status and, when the failure is about one frame, its row.
struct MakeStatus : Status {
    int failedRow = -1; // the row (from 0) of the frame that failed; -1 otherwise
};

// Builds the whole animation in `out`. Fewer than 2 frames (TooFewFrames), a delay outside
// 0 ... 32767 (BadDelay) or a transparency that could not be built (its own failure) fail before
// any file is read; then a frame that cannot be read or split fails with its file's code. A failure about
// a frame names it (counted from 1) and its path and sets failedRow (from 0); `out` is then
// empty.
// When an image of any file reaches beyond the first file's logical screen (left + width above
// its width, or top + height above its height), the screen's width and height (bytes 6 to 9 of
// the head) become the largest right and bottom edges of all images, so that decoders show every
// frame whole; an animation whose images all fit keeps the first file's screen size.
// The first file's NETSCAPE2.0 and ANIMEXTS1.0 application extensions (its own loop count) are
// left out of the head, and those inside any file's body too, so that the looping block is the
// only one. When that file has a global
// table, every colour table of the output (that global table, each local table and each one the
// palette mend inserts) too small to hold its background index (byte 11) is padded with black
// entries and its size bits raised, since some decoders look that index up in each frame's table;
// no image's colour indices or compressed data change. A head that needs none of this is written
// as it is.
// A file holding more than one image gives only its first image this frame's control block; its
// later images keep their own, except that under TransparencyRule::None none of them keeps a
// transparent colour either.
// The warnings name frames whose file ends inside a block (copied to its end, an image whose data
// is cut off completed, see GifLayout::closing, a cut block before any data left out), frames of
// short delays when asked for, and once each file that holds more than one image
// ("anim.gif: 3 images; only the first takes this frame's delay and transparency").
MakeStatus BuildAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          std::vector<std::uint8_t>& out);

// The same written to `output` through a temporary file in the same folder that is synced and
// renamed over the target only when complete; on failure (also CannotWrite, naming the output)
// an earlier file is untouched and nothing remains. Only one frame is held in memory at a time.
// An existing output that is not a regular file (a FIFO, a character device) is written into
// directly, and the whole animation is then put together before any of it is written, so that
// a file that cannot be read or split writes nothing: every file is read once for that, and the
// output's runs of a file's bytes are then copied from the file itself, kept open meanwhile as
// far as the process may hold descriptors (so that a file put in its place by name since changes
// nothing), else opened again by name and then unchanged since. A file cut short or, opened
// again, changed meanwhile fails with CannotRead naming the frame. An input that cannot be read
// twice (a pipe, a FIFO) is kept in memory instead, and a file whose bytes Make changes (an
// animation with its own loop count, say) is read again.
MakeStatus MakeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output);

// The same written into the open descriptor `fd` (standard output, say), which stays open;
// `name` stands for it in messages. Its animation is put together before any of it is written,
// as for a special output above, so that a failure to read or split a file writes nothing.
MakeStatus MakeAnimationInto(const std::vector<FrameEntry>& frames, const MakeOptions& options, int fd,
                             const std::string& name);

} // namespace loopsmith
