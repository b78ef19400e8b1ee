// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/cli/window_launch.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

// This program's own folder, from the kernel's link to its executable.
fs::path ProgramFolder()
{
    std::error_code ec;
    // With `ec` a failed read does not throw; it ends as an empty path, which WindowCandidates
    // leaves out.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

} // namespace

std::vector<fs::path> WindowCandidates(const fs::path& programFolder, const fs::path& installedFolder)
{
    std::vector<fs::path> candidates;
    // An empty folder joined with the name would give a bare relative path, looked up in the
    // current directory, so it is skipped.
    if (!programFolder.empty()) {
        candidates.push_back(programFolder / kWindowProgram);
    }
    if (!installedFolder.empty()) {
        candidates.push_back(installedFolder / kWindowProgram);
    }
    return candidates;
}

std::optional<fs::path> FirstRunnable(const std::vector<fs::path>& candidates)
{
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // Both tests are needed: access() with X_OK also succeeds on a folder that may be
        // searched. A missing file just makes the first test false, since `ec` keeps it from
        // throwing.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool HasDisplay()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

ExitStatus StartWindow(char* argv[], std::ostream& err)
{
    const std::vector<fs::path> candidates = WindowCandidates(ProgramFolder(), LOOPSMITH_WINDOW_DIR);
    const std::optional<fs::path> window = FirstRunnable(candidates);
    if (!window) {
        err << "loopsmith: cannot open the window: " << kWindowProgram << " is in none of";
        for (const fs::path& candidate : candidates) {
            err << " " << candidate.parent_path().string();
        }
        err << "\nloopsmith make works without it; see 'loopsmith --help'.\n";
        return ExitStatus::NoWindow;
    }
    // Comes after the search, so a missing program is reported before a missing display.
    if (!HasDisplay()) {
        err << "loopsmith: cannot open the window: there is no display (DISPLAY and WAYLAND_DISPLAY "
               "are not set)\nloopsmith make works without one; see 'loopsmith --help'.\n";
        return ExitStatus::NoWindow;
    }
    // the window gets the same arguments; its own name comes first, as a shell would give it
    std::string name = window->string();
    // argv[0] points into `name`, which therefore has to live until execv has been called.
    argv[0] = name.data();
    ::execv(window->c_str(), argv);
    // execv returns only on failure. Its errno is saved at once, before writing to the stream can
    // change it.
    const int error = errno;
    err << "loopsmith: cannot start " << window->string() << ": " << std::generic_category().message(error)
        << "\n";
    return ExitStatus::NoWindow;
}

} // namespace loopsmith
