// SPDX-License-Identifier: GPL-3.0-or-later
#include <sstream>

#include <gtest/gtest.h>

#include "loopsmith/core/image_list_page.h"
#include "loopsmith/core/link_text.h"
#include "loopsmith/core/preview_page.h"

namespace loopsmith {
namespace {

// Splits at CR LF and leaves the pair out, so a lone line feed stays inside its line and fails a
// comparison. Text after the last pair is not returned but recorded as a failure, which also holds
// for a page without any pair.
std::vector<std::string> Lines(const std::string& page)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", start)) {
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, page.size()) << "text after the last CR LF";
    return lines;
}

TEST(PreviewPage, IsTheBuiltInPageByteForByte)
{
    std::string expected = "<html>\r\n<body>\r\n<center><font size=6>Loopsmith</font></center>\r\n"
                           "<table WIDTH=\"100%\">\r\n";
    // Three rows of two cells, each showing the same animation on another background colour.
    const char* colours[3][2] = {{"FFFFFF", "000000"}, {"808080", "FF0000"}, {"00FF00", "0000FF"}};
    for (const auto& row : colours) {
        expected += "\t<tr>\r\n";
        for (const char* colour : row) {
            expected += std::string("\t<td bgcolor=") + colour + " width=\"50%\" ALIGN=\"CENTER\">\r\n";
            expected += "\t<image src=\"./prev.gif\">\r\n\t</td>\r\n";
        }
        expected += "\t</tr>\r\n";
    }
    expected += "</table>\r\n</body>\r\n</html>\r\n\r\n";
    // The page ends in a NUL byte that counts as part of it; both strings are therefore built from
    // iterators or push_back, which do not stop at it.
    expected.push_back('\0');
    const auto& page = PreviewPageBytes();
    EXPECT_EQ(std::string(page.begin(), page.end()), expected);
    // Without the NUL the page ends in CR LF, as Lines demands. The 32 lines are 4 of head, 3 rows
    // of 8, and 4 of tail with the empty one.
    EXPECT_EQ(Lines(std::string(page.begin(), page.end() - 1)).size(), 32u);
}

TEST(ImageListPage, ListsEveryEntryWithItsLink)
{
    const std::string page =
        ImageListPage({"/opt/tools/a.gif", "/opt/tools/frames/b.gif", "/srv/x/c.gif"}, "/opt/tools");
    const std::vector<std::string> lines = Lines(page);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "<html><body bgcolor=e0e0a0><center><font size=6>Loopsmith</font></center>"
                        "<table WIDTH=100%><tr><td><font size=6 color=000060><b>");
    EXPECT_EQ(lines[1], "  <nobr>01<image src=\"./a.gif\" alt=\"./a.gif\" border=2 align=middle></nobr>");
    EXPECT_EQ(lines[2],
              "  <nobr>02<image src=\"./frames/b.gif\" alt=\"./frames/b.gif\" border=2 align=middle></nobr>");
    EXPECT_EQ(
        lines[3],
        "  <nobr>03<image src=\"../../srv/x/c.gif\" alt=\"../../srv/x/c.gif\" border=2 align=middle></nobr>");
    EXPECT_EQ(lines[4], "</b></font></td></tr></table></body></html>");
}

// Without entries the line that opens the page and the one that closes it remain.
TEST(ImageListPage, EmptyListGivesHeadAndTailOnly)
{
    EXPECT_EQ(Lines(ImageListPage({}, "/opt/tools")).size(), 2u);
}

TEST(ImageListPage, NumbersHaveAtLeastTwoDigits)
{
    const std::vector<std::string> paths(100, "/p/a.gif");
    const std::vector<std::string> lines = Lines(ImageListPage(paths, "/p"));
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[1].substr(0, 10), "  <nobr>01");
    EXPECT_EQ(lines[10].substr(0, 10), "  <nobr>10");
    EXPECT_EQ(lines[100].substr(0, 11), "  <nobr>100");
}

TEST(ImageListPage, LinksAreValidUrlsEscapedForTheAttribute)
{
    struct Case {
        const char* path;
        const char* link;
    };
    // Characters with a meaning in a URL are percent-encoded: a bare # or ? would end the path. An
    // ampersand may stay in a URL but has to be &amp; in an attribute. Other scripts are encoded
    // byte by byte in UTF-8, so the two characters here give six codes.
    const std::vector<Case> cases = {
        {"/p/a b.gif", "./a%20b.gif"},
        {"/p/say\"hi\".gif", "./say%22hi%22.gif"},
        {"/p/tom&jerry.gif", "./tom&amp;jerry.gif"},
        {"/p/<b>.gif", "./%3Cb%3E.gif"},
        {"/p/#1.gif", "./%231.gif"},
        {"/p/100%.gif", "./100%25.gif"},
        {"/p/what?.gif", "./what%3F.gif"},
        {"/p/back\\slash.gif", "./back%5Cslash.gif"},
        {"/p/画像.gif", "./%E7%94%BB%E5%83%8F.gif"},
        {"/p/it's(1)+[2];~.gif", "./it's(1)+[2];~.gif"},
        {"/p/sub/./../a.gif", "./a.gif"},
        {"relative.gif", "file:///relative.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(EntryLink("/p/", c.path), c.link);
        // The folder has no trailing slash here but has one in the call above; both must give the
        // same link.
        const std::string line = Lines(ImageListPage({c.path}, "/p"))[1];
        EXPECT_NE(line.find(std::string("src=\"") + c.link + "\" alt=\"" + c.link + "\""), std::string::npos)
            << line;
    }
}

// An absolute path has no relative form against a relative folder, so the link falls back to a
// file URL, with the same escaping.
TEST(ImageListPage, PathWithoutRelativeFormBecomesFileUrl)
{
    EXPECT_EQ(EntryLink("relative/", "/home/u/a b.gif"), "file:///home/u/a%20b.gif");
}

} // namespace
} // namespace loopsmith
