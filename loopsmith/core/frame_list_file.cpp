// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/frame_list_file.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "loopsmith/core/file_descriptor.h"
#include "loopsmith/core/file_io.h"

namespace loopsmith {
namespace {

// Turns a frame list into text and back, and moves that text to and from disk. Reading goes from a
// size-limited load to a parse that stops at the first bad line, then to a look for listed files
// that do not exist. Writing formats the whole list in memory first, so nothing reaches the disk
// when a frame cannot be expressed. Both directions share the heading constants and the same path
// clean-up, so a change to the format on one side needs its match on the other.
constexpr std::string_view kSignature = "# loopsmith frame list ";
// Starts with the whole of kSignature and adds the version, so a heading that matches kSignature
// but not this one can be reported as another version.
constexpr std::string_view kHeading = "# loopsmith frame list 1; transparency: ";
// The space at the end is part of the word: "index 7" is a chosen index, "index7" an unknown
// transparency.
constexpr std::string_view kIndexWord = "index ";
// 64 * 2^20 = 67,108,864 bytes; a list of exactly that size is still read.
constexpr off_t kLargestList = off_t{64} << 20;

Status BadList(const std::string& cause)
{
    return Failure(ErrorCode::BadFrameList, cause);
}

std::string LineCause(std::size_t line, const std::string& cause)
{
    return "line " + std::to_string(line) + ": " + cause;
}

// These words must stay the ones ParseRule compares with, or a written list could not be opened
// again.
std::string RuleText(const Transparency& transparency)
{
    switch (transparency.rule) {
    case TransparencyRule::None: return "none";
    case TransparencyRule::AsDeclared: return "as-declared";
    case TransparencyRule::EachIndex: return "each-index";
    case TransparencyRule::ChosenIndex: return std::string(kIndexWord) + std::to_string(transparency.index);
    }
    // Reached only when the rule holds a value that is none of the enumerators.
    return "none";
}

// The transparency a heading names after "transparency: "; BadFrameList when it names none.
Result<Transparency> ParseRule(std::string_view text)
{
    Result<Transparency> parsed;
    if (text == "none") {
        parsed.value.rule = TransparencyRule::None;
    } else if (text == "as-declared") {
        parsed.value.rule = TransparencyRule::AsDeclared;
    } else if (text == "each-index") {
        parsed.value.rule = TransparencyRule::EachIndex;
    } else if (text.starts_with(kIndexWord)) {
        const std::string_view digits = text.substr(kIndexWord.size());
        unsigned index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars takes no sign or leading space and stops at the first character that is not a
        // digit, so the end must be checked too: "12x" parses as 12 but stops before the "x" and
        // is refused. "300" parses whole and fails the range, which also keeps the cast to eight
        // bits below from losing anything.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || index > 255) {
            return FailureOf<Transparency>(BadList(LineCause(
                1, "the index \"" + std::string(digits) + "\" is not a whole number from 0 to 255")));
        }
        parsed.value.rule = TransparencyRule::ChosenIndex;
        parsed.value.index = static_cast<std::uint8_t>(index);
    } else {
        return FailureOf<Transparency>(
            BadList(LineCause(1, "unknown transparency \"" + std::string(text) + "\"")));
    }
    return parsed;
}

// Adds the slash only when it is missing, so the root folder stays "/" and does not become "//",
// which no cleaned path would start with.
std::string FolderPrefix(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

// `path` made absolute against `folder` and lexically clean ("a/./b" and "a//b" as "a/b").
std::string Absolute(const std::string& path, const std::string& folder)
{
    const std::filesystem::path full = path.starts_with('/')
                                           ? std::filesystem::path(path)
                                           : std::filesystem::path(FolderPrefix(folder) + path);
    return full.lexically_normal().native();
}

// The path as a list in `folder` writes it: the part below the folder, else the whole path.
std::string ListedPath(const std::string& path, const std::string& folder)
{
    const std::string prefix = FolderPrefix(std::filesystem::path(folder).lexically_normal().native());
    // The slash ending the prefix keeps sibling folders apart: for the folder "/a/b", "/a/b/c.gif"
    // becomes "c.gif" while "/a/bc/d.gif" stays whole. The size test keeps a path equal to the
    // prefix from becoming empty, which the parser would refuse.
    if (path.size() > prefix.size() && path.starts_with(prefix)) {
        return path.substr(prefix.size());
    }
    return path;
}

// Without this, a heading ended by CR LF would hand ParseRule "none\r", which matches no rule.
std::string_view WithoutCarriageReturn(std::string_view line)
{
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// Reads `file` whole when it is a regular file of at most kLargestList bytes, opened without
// waiting so that a FIFO in its place never blocks.
Result<std::string> ReadListBytes(const std::string& file)
{
    const auto cannotRead = [&](const std::string& reason) {
        return FailureOf<std::string>(Failure(ErrorCode::CannotRead, "cannot read " + file + ": " + reason));
    };
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info = {};
    // fstat runs only when the open succeeded, so errno still belongs to the call that failed.
    // Asking the descriptor and not the path makes the checks below hold for the very file that is
    // read.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        return cannotRead(std::generic_category().message(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return cannotRead(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    if (info.st_size > kLargestList) {
        return cannotRead("larger than 64 MiB, too large for a frame list");
    }
    Result<std::string> read;
    // The size is taken once: bytes appended to the file after fstat are not read.
    read.value.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < read.value.size()) {
        const ssize_t got = ::read(fd.get(), read.value.data() + filled, read.value.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return cannotRead("read failed: " + std::generic_category().message(errno));
        }
        // The file ended before its stated size, as when it was cut short meanwhile; the resize
        // after the loop drops the unfilled zero bytes.
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    read.value.resize(filled);
    return read;
}

} // namespace

bool LooksLikeFrameList(std::string_view bytes)
{
    return bytes.starts_with(kSignature);
}

Result<FrameListFile> ParseFrameList(std::string_view text, const std::string& listFolder)
{
    const std::size_t firstEnd = text.find('\n');
    const std::string_view heading = WithoutCarriageReturn(text.substr(0, firstEnd));
    if (!heading.starts_with(kHeading)) {
        return FailureOf<FrameListFile>(
            BadList(LineCause(1, LooksLikeFrameList(heading) ? "a frame list of another version"
                                                             : "not a frame list heading")));
    }
    Result<Transparency> rule = ParseRule(heading.substr(kHeading.size()));
    if (!rule.ok()) {
        return FailureOf<FrameListFile>(std::move(rule));
    }
    Result<FrameListFile> list;
    list.value.transparency = rule.value;
    std::size_t lineNumber = 1;
    // At the top of each round `begin` stands on the line break before the next line, and the
    // increment steps over it. With no line break at all it is npos and the loop never runs. After
    // a final line break the line is empty and `end` is npos, which ends the loop.
    for (std::size_t begin = firstEnd; begin != std::string_view::npos && begin < text.size();) {
        ++begin;
        ++lineNumber;
        const std::size_t end = text.find('\n', begin);
        const std::string_view line = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        begin = end;
        if (line.empty()) {
            continue;
        }
        // The first tab divides the line, so a path may itself hold tabs: "10\ta\tb.gif" is the
        // delay "10" and the file "a\tb.gif".
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return FailureOf<FrameListFile>(BadList(LineCause(lineNumber, "no tab after the delay")));
        }
        if (tab == 0) {
            return FailureOf<FrameListFile>(BadList(LineCause(lineNumber, "no delay before the tab")));
        }
        if (tab + 1 == line.size()) {
            return FailureOf<FrameListFile>(BadList(LineCause(lineNumber, "no file after the tab")));
        }
        // The delay is kept as text and not checked as a number here.
        list.value.frames.push_back(
            {Absolute(std::string(line.substr(tab + 1)), listFolder), std::string(line.substr(0, tab))});
    }
    return list;
}

Result<std::string> FormatFrameList(const FrameListFile& list, const std::string& listFolder)
{
    Result<std::string> text;
    text.value = std::string(kHeading) + RuleText(list.transparency) + '\n';
    for (std::size_t i = 0; i < list.frames.size(); ++i) {
        const FrameEntry& frame = list.frames[i];
        const std::string frameName = "frame " + std::to_string(i + 1) + " (" + frame.path + ")";
        // A line break in a name would split the frame's line in two when the list is read back.
        if (frame.path.find_first_of("\n\r") != std::string::npos) {
            return FailureOf<std::string>(
                BadList(frameName + ": a file name holding a line break cannot stand in a frame list"));
        }
        // The parser cuts at the first tab, so a tab in the delay would move the rest of it into
        // the path; an empty delay would be refused on reading.
        if (frame.delayText.find_first_of("\t\n\r") != std::string::npos || frame.delayText.empty()) {
            return FailureOf<std::string>(
                BadList(frameName + ": an empty delay, or one holding a tab or a line break, cannot stand "
                                    "in a frame list"));
        }
        // The path is cleaned before it is compared with the folder, so for the folder "/a" both
        // "/a/./x.gif" and "x.gif" are written as "x.gif".
        text.value +=
            frame.delayText + '\t' + ListedPath(Absolute(frame.path, listFolder), listFolder) + '\n';
    }
    return text;
}

Result<FrameListFile> ReadFrameList(const std::string& file)
{
    const Result<std::string> bytes = ReadListBytes(file);
    if (!bytes.ok()) {
        return FailureOf<FrameListFile>(bytes);
    }
    Result<FrameListFile> list =
        ParseFrameList(bytes.value, std::filesystem::path(file).parent_path().native());
    if (!list.ok()) {
        list.message = file + ": " + list.message;
        return list;
    }
    for (const FrameEntry& frame : list.value.frames) {
        struct stat info = {};
        // Only ENOENT gives a warning; other failures, such as a folder that may not be searched,
        // pass silently here. stat follows links, so a link leading nowhere counts as absent.
        if (::stat(frame.path.c_str(), &info) != 0 && errno == ENOENT) {
            list.warnings.push_back(frame.path + ": no such file");
        }
    }
    return list;
}

Status WriteFrameList(const std::string& file, const FrameListFile& list)
{
    const Result<std::string> text =
        FormatFrameList(list, std::filesystem::path(file).parent_path().native());
    // Returns before the disk is touched, so an earlier list survives a frame that cannot be
    // written.
    if (!text.ok()) {
        return text;
    }
    return WriteFileAtomically(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.value.data()), text.value.size()));
}

} // namespace loopsmith
