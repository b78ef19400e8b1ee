// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame list files (".lsl"): the frames of an animation and its transparency, kept to be opened
// again. A small text file:
//   # loopsmith frame list 1; transparency: none|as-declared|each-index|index N
// then one frame a line: its delay text, a tab, and its file's path as the name's own bytes
// (whatever their encoding), relative to the list's folder when the file lies below it, else
// absolute. Blank lines are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "loopsmith/core/make.h"
#include "loopsmith/core/result.h"

namespace loopsmith {

// The file ending the window gives frame lists.
inline constexpr const char* kFrameListEnding = ".lsl";

struct FrameListFile {
    Transparency transparency;
    std::vector<FrameEntry> frames; // absolute paths, in order
};

// True when `bytes` begin as a frame list does ("# loopsmith frame list ").
bool LooksLikeFrameList(std::string_view bytes);

// The list held in `text`, its relative paths taken from the absolute folder `listFolder`.
// BadFrameList "line N: <cause>" when the first line is not the heading of version 1 with a
// known transparency ("index N" with N a whole number 0 ... 255), or a frame line has no tab,
// an empty path or a delay holding no character.
Result<FrameListFile> ParseFrameList(std::string_view text, const std::string& listFolder);

// The text of `list` for a file in the absolute folder `listFolder`; each path that is not
// absolute is first taken from `listFolder` too. BadFrameList naming the frame (counted from 1)
// and its file when a path holds a line break or a delay a tab or a line break, which the
// format cannot hold; the text is then empty.
Result<std::string> FormatFrameList(const FrameListFile& list, const std::string& listFolder);

// Reads and parses the list file `file` (an absolute path). It is opened without waiting and
// read only when it is a regular file of at most 64 MiB: CannotRead naming it otherwise, or the
// parse's failure with the file's name before it. Each frame whose file does not exist stays in
// the list and gives the warning "<path>: no such file".
Result<FrameListFile> ReadFrameList(const std::string& file);

// Writes `list` into `file` (an absolute path) through a temporary file renamed over it, so that
// a failure (FormatFrameList's, or CannotWrite) leaves an earlier file as it was.
Status WriteFrameList(const std::string& file, const FrameListFile& list);

} // namespace loopsmith
