// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/relative_path.h"

#include <vector>

#include <gtest/gtest.h>

namespace loopsmith {
namespace {

// Checks the path that leads from a folder to a file: both are cleaned, the folders they share are
// dropped, each folder left over in the start becomes "..", and the rest of the target follows.
// From /opt/tools/deep/ to /opt/a/b.gif that is two steps up, then a/b.gif.
TEST(RelativePath, FromTheProgramFolderToEachFile)
{
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // Folders are compared by whole names, so /opt/toolsx is not inside /opt/tools. A side that is
    // not absolute gives an empty result.
    const std::vector<Case> cases = {
        {"/opt/tools/", "/opt/tools/name.gif", "./name.gif"},
        {"/opt/tools/", "/opt/tools/frames/b.gif", "./frames/b.gif"},
        {"/opt/tools/", "/opt/x/c.gif", "../x/c.gif"},
        {"/opt/tools/deep/", "/opt/a/b.gif", "../../a/b.gif"},
        {"/opt/tools/", "/c.gif", "../../c.gif"},
        {"/", "/home/a.gif", "./home/a.gif"},
        {"/opt/tools", "/opt/tools/name.gif", "./name.gif"},
        {"/opt//tools/./", "/opt/tools/sub/../name.gif", "./name.gif"},
        {"/opt/tools/", "/opt/toolsx/a.gif", "../toolsx/a.gif"},
        {"/opt/tools/", "/opt/tools/", "."},
        {"/opt/tools/", "/opt/", ".."},
        {"/opt/tools/", "relative.gif", ""},
        {"tools/", "/opt/a.gif", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(RelativePath(c.from, c.to), c.expected);
    }
}

} // namespace
} // namespace loopsmith
