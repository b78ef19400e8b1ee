// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding GIF files: a file's signature read without waiting, a folder's GIF files and
// subfolders as the window's browser lists them, and the files that a drop of names gives.
// Names are the file system's own bytes, whatever their encoding.
#include <string>
#include <string_view>
#include <vector>

#include "loopsmith/core/make.h"
#include "loopsmith/core/result.h"

namespace loopsmith {

// True when `name` matches "*.gif" in any letter case.
bool MatchesGifPattern(std::string_view name);

// Whether `path` names a GIF by its signature ("GIF87a" or "GIF89a"). The file is opened without
// waiting (a FIFO with no writer never blocks), only a regular file is read (a link is followed),
// and no more than its signature. Ok for a GIF; NotGif "<path>: not a GIF file"; CannotRead
// "cannot read <path>: <reason>" when it cannot be opened, is a folder, or is no regular file.
Status CheckGifSignature(const std::string& path);

struct FolderListing {
    std::vector<std::string> folders;  // subfolder names (links to folders included)
    std::vector<std::string> gifFiles; // names of readable regular files matching "*.gif"
};

// The entries of `folder` that the browser shows, by name, leaving out hidden ones (a name
// starting with "."); each list in the browser's order: by name, letter case ignored for ASCII
// letters, then by bytes. A link counts as what it leads to; one to a FIFO, a device or nothing
// is left out. CannotRead naming the folder when it cannot be listed.
Result<FolderListing> ListFolder(const std::string& folder);

// The frames a drop of `paths` gives, in the drop's order: a file as it is, a folder as its GIF
// files in the browser's order (its subfolders not entered), each of them only when its
// signature is a GIF's. Every name left out gives one warning "<path>: <reason>" ("not a GIF
// file", "no such file or directory", "not a regular file"), and so does a folder that holds no
// GIF file. Empty names are skipped. Never a
// failure.
Result<std::vector<std::string>> GifFramesOfDrop(const std::vector<std::string>& paths);

// Every frame of `frames` whose file cannot be read or split, as "frame N: <cause>" (N counted
// from 1, the cause naming the file), in order. Each file is first checked as CheckGifSignature
// checks it, so that no FIFO or device is read.
std::vector<std::string> UnreadableFrames(const std::vector<FrameEntry>& frames);

} // namespace loopsmith
