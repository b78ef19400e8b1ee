// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loopsmith's window is a program of its own, loopsmith-window, so that the command line never
// loads Qt: "loopsmith" without a command replaces itself with it.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "loopsmith/cli/command_line.h"

namespace loopsmith {

inline constexpr const char* kWindowProgram = "loopsmith-window";

// Where the window's program is looked for, in order: beside this program (a build tree, or a
// copy kept together), then the installed folder.
std::vector<std::filesystem::path> WindowCandidates(const std::filesystem::path& programFolder,
                                                    const std::filesystem::path& installedFolder);

// The first candidate that is a regular file this process may run; nothing when none is.
std::optional<std::filesystem::path> FirstRunnable(const std::vector<std::filesystem::path>& candidates);

// True when a window can be shown: Qt's platform is chosen (QT_QPA_PLATFORM), or an X or
// Wayland display is named (DISPLAY, WAYLAND_DISPLAY). Without one, Qt would abort the window's
// program at its start.
bool HasDisplay();

// Replaces this process with the window's program, handing it argv[1], argv[2], ... Returns only
// when it cannot: NoWindow, after a message on `err` naming the places looked in, saying that
// there is no display, or giving the system's reason.
ExitStatus StartWindow(char* argv[], std::ostream& err);

} // namespace loopsmith
