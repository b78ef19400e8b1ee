// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/image_list_page.h"

#include "loopsmith/core/link_text.h"

namespace loopsmith {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadLine =
    "<html><body bgcolor=e0e0a0><center><font size=6>Loopsmith</font></center>"
    "<table WIDTH=100%><tr><td><font size=6 color=000060><b>";
constexpr std::string_view kTailLine = "</b></font></td></tr></table></body></html>";

// The number of an entry with at least two digits: 01, 02, ..., 10, 100.
std::string EntryNumber(std::size_t k)
{
    std::string number = std::to_string(k);
    return number.size() < 2 ? "0" + number : number;
}

std::string EntryLine(std::size_t k, const std::string& link)
{
    return "  <nobr>" + EntryNumber(k) + "<image src=\"" + link + "\" alt=\"" + link +
           "\" border=2 align=middle></nobr>";
}

} // namespace

std::string ImageListPage(const std::vector<std::string>& paths, const std::string& programFolder)
{
    // with no folder there is no relative path, and every link is a file URL
    const std::string base =
        programFolder.empty() || programFolder.ends_with('/') ? programFolder : programFolder + "/";
    std::string page;
    page.append(kHeadLine).append(kLineEnd);
    for (std::size_t row = 0; row < paths.size(); ++row) {
        page.append(EntryLine(row + 1, EntryLink(base, paths[row]))).append(kLineEnd);
    }
    page.append(kTailLine).append(kLineEnd);
    return page;
}

} // namespace loopsmith
