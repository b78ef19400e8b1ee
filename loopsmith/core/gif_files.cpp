// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "loopsmith/core/file_descriptor.h"
#include "loopsmith/core/gif_parts.h"

namespace loopsmith {
namespace {

// Finds the GIF files among folders and dropped paths, and tells which frames cannot be read. A
// folder listing judges files by name, kind and access alone, while drops and frame checks open
// each file and compare its first bytes. A drop sends its plain paths and the files listed from
// its folders through the same check, turning refusals into warnings so that one bad file does not
// stop the others. Frame checks go further and have the GIF's parts read once the signature has
// passed.
constexpr std::size_t kSignatureSize = 6;

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 names outside ASCII stay as they
// are.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

void SortAsBrowser(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = LowerAscii(a);
        const std::string lb = LowerAscii(b);
        // Names that differ only in case fall back to their raw bytes, which fixes their order
        // whatever order the folder gave them in: "b.gif", "a.gif", "B.gif" sort as "a.gif",
        // "B.gif", "b.gif".
        return la != lb ? la < lb : a < b;
    });
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

// Reads up to `size` bytes from `fd`; what it gave, or nothing on an error.
std::string ReadHead(int fd, std::size_t size)
{
    std::string head(size, '\0');
    std::size_t filled = 0;
    // One read may give fewer bytes than asked for, so it goes on until the head is full or the
    // file ends. A file shorter than `size` gives a shorter head.
    while (filled < size) {
        const ssize_t got = ::read(fd, head.data() + filled, size - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return head;
}

bool IsGifSignature(std::string_view head)
{
    // Compares the whole head, so a file of fewer than six bytes never matches.
    return head == "GIF87a" || head == "GIF89a";
}

} // namespace

bool MatchesGifPattern(std::string_view name)
{
    // The size test comes first because size() - 4 would wrap round for a shorter name.
    return name.size() >= 4 && LowerAscii(name.substr(name.size() - 4)) == ".gif";
}

Status CheckGifSignature(const std::string& path)
{
    const auto cannotRead = [&](const std::string& reason) {
        return Failure(ErrorCode::CannotRead, "cannot read " + path + ": " + reason);
    };
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer, so that the kind
    // check below can refuse it; O_NOCTTY keeps a terminal from becoming the controlling one.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info = {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        return cannotRead(SystemReason(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return cannotRead("it is a folder");
    }
    if (!S_ISREG(info.st_mode)) {
        return cannotRead("it is not a regular file");
    }
    if (!IsGifSignature(ReadHead(fd.get(), kSignatureSize))) {
        return Failure(ErrorCode::NotGif, path + ": " + describe(ErrorCode::NotGif));
    }
    return {};
}

Result<FolderListing> ListFolder(const std::string& folder)
{
    // The deleter closes the folder on every way out and is not called when opendir gave null.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return FailureOf<FolderListing>(
            Failure(ErrorCode::CannotRead, "cannot read " + folder + ": " + SystemReason(errno)));
    }
    Result<FolderListing> listing;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // Leaves out "." and ".." along with hidden files and folders.
        if (name.empty() || name.front() == '.') {
            continue;
        }
        const std::string path = Joined(folder, name);
        struct stat info = {};
        // a link counts as what it leads to
        if (::stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            listing.value.folders.push_back(name);
        } else if (S_ISREG(info.st_mode) && MatchesGifPattern(name) && ::access(path.c_str(), R_OK) == 0) {
            listing.value.gifFiles.push_back(name);
        }
    }
    SortAsBrowser(listing.value.folders);
    SortAsBrowser(listing.value.gifFiles);
    return listing;
}

// Keeps the order of the drop, with a folder's files in its place sorted by name, and keeps
// duplicates. Folders are opened one level deep: the subfolders that ListFolder finds are not
// followed.
Result<std::vector<std::string>> GifFramesOfDrop(const std::vector<std::string>& paths)
{
    Result<std::vector<std::string>> frames;
    const auto take = [&](const std::string& path) {
        if (const Status checked = CheckGifSignature(path); checked.ok()) {
            frames.value.push_back(path);
        } else {
            frames.warnings.push_back(checked.message);
        }
    };
    for (const std::string& path : paths) {
        if (path.empty()) {
            continue;
        }
        struct stat info = {};
        // A path that stat cannot reach goes on to `take`, whose check puts the system's reason
        // into the warning.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const Result<FolderListing> listing = ListFolder(path);
            if (!listing.ok()) {
                frames.warnings.push_back(listing.message);
            }
            if (listing.ok() && listing.value.gifFiles.empty()) {
                frames.warnings.push_back(path + ": the folder holds no GIF file");
            }
            for (const std::string& name : listing.value.gifFiles) {
                take(Joined(path, name));
            }
            continue;
        }
        take(path);
    }
    return frames;
}

std::vector<std::string> UnreadableFrames(const std::vector<FrameEntry>& frames)
{
    std::vector<std::string> unreadable;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Status status = CheckGifSignature(frames[i].path);
        // The parts are read only after the cheaper check has passed, so a folder, a FIFO or a
        // file of another format is reported without that work.
        if (status.ok()) {
            status = ReadGifParts(std::filesystem::path(frames[i].path));
        }
        if (!status.ok()) {
            // Rows count from 1 in the message, so frames[0] is "frame 1"; frames that pass add
            // nothing, and an empty result means that all passed.
            unreadable.push_back("frame " + std::to_string(i + 1) + ": " + status.message);
        }
    }
    return unreadable;
}

} // namespace loopsmith
