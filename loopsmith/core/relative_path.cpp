// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/relative_path.h"

#include <optional>
#include <vector>

namespace loopsmith {
namespace {

// The segments of an absolute path with "." and empty segments dropped and ".." applied.
std::optional<std::vector<std::string_view>> Segments(std::string_view path)
{
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    // The segments are views into `path`, so its text must outlive them.
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // With <=, a path ending in "/" gives one last empty segment, which is dropped; start then
    // becomes size + 1 and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." at the root has nothing to remove and is ignored, so "/../a" gives just "a".
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

} // namespace

std::string RelativePath(std::string_view from, std::string_view to)
{
    const auto folder = Segments(from);
    const auto file = Segments(to);
    if (!folder || !file) {
        return {};
    }
    std::size_t common = 0;
    // Whole segments are compared, so "/ab" and "/a" share nothing.
    while (common < folder->size() && common < file->size() && (*folder)[common] == (*file)[common]) {
        ++common;
    }
    std::string result;
    // From "/a/b/" to "/a/x/c.gif" one segment is common: "b" gives one "../", then "x/" and
    // "c.gif/" follow, and dropping the last slash leaves "../x/c.gif".
    for (std::size_t up = common; up < folder->size(); ++up) {
        result += "../";
    }
    if (result.empty()) {
        result = "./";
    }
    for (std::size_t down = common; down < file->size(); ++down) {
        result.append((*file)[down]).append("/");
    }
    result.pop_back(); // the last "/", or the one of "./" when `to` is the folder itself
    return result;
}

} // namespace loopsmith
