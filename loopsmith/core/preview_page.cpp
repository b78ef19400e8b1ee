// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/preview_page.h"

#include <string>
#include <string_view>

namespace loopsmith {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AddLine(std::string& page, std::string_view line)
{
    // Each line of the page goes through here, which keeps the line ends uniform.
    page.append(line).append(kLineEnd);
}

void AddCell(std::string& page, std::string_view colour)
{
    // The colour is copied into a std::string because a string_view cannot be joined to a literal
    // with +.
    AddLine(page, "\t<td bgcolor=" + std::string(colour) + " width=\"50%\" ALIGN=\"CENTER\">");
    // The address is relative, so the page shows the animation only when prev.gif lies in the same
    // folder.
    AddLine(page, "\t<image src=\"./prev.gif\">");
    AddLine(page, "\t</td>");
}

std::vector<std::uint8_t> BuildPreviewPage()
{
    // Each pair is one table row, left cell then right, which makes three rows of two.
    static constexpr std::string_view kColors[3][2] = {
        {"FFFFFF", "000000"}, {"808080", "FF0000"}, {"00FF00", "0000FF"}};
    std::string page;
    AddLine(page, "<html>");
    AddLine(page, "<body>");
    AddLine(page, "<center><font size=6>Loopsmith</font></center>");
    AddLine(page, "<table WIDTH=\"100%\">");
    for (const auto& row : kColors) {
        AddLine(page, "\t<tr>");
        AddCell(page, row[0]);
        AddCell(page, row[1]);
        AddLine(page, "\t</tr>");
    }
    AddLine(page, "</table>");
    AddLine(page, "</body>");
    AddLine(page, "</html>");
    // Adds an empty line after the closing tag, so the bytes end in CR LF CR LF 00.
    AddLine(page, "");
    std::vector<std::uint8_t> bytes(page.begin(), page.end());
    bytes.push_back(0x00); // the page ends with a single NUL after its last line
    return bytes;
}

} // namespace

const std::vector<std::uint8_t>& PreviewPageBytes()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::uint8_t> kPage = BuildPreviewPage();
    return kPage;
}

} // namespace loopsmith
