// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/fitted_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loopsmith/core/utf8_text.h"

namespace loopsmith {
namespace {

// One unit per character, as a fixed-pitch face draws.
int Characters(std::string_view text)
{
    return static_cast<int>(CharacterCount(text));
}

// A proportional face: "W" and every character beyond ASCII three units, "i" and "l" none
// wider than one, the rest two.
int Proportional(std::string_view text)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsContinuationByte(text[i])) {
            continue;
        }
        width += byte == 'W' || byte >= 0x80 ? 3 : byte == 'i' || byte == 'l' ? 1 : 2;
    }
    return width;
}

TEST(FitPath, TheFolderGivesWayBeforeTheName)
{
    struct Case {
        const char* path;
        int width;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"/home/user/set300/windowsxp.gif", 31, "/home/user/set300/windowsxp.gif"},
        {"/home/user/set300/windowsxp.gif", 25, "/home…et300/windowsxp.gif"},
        {"/home/user/set300/windowsxp.gif", 16, "/…/windowsxp.gif"},
        {"/home/user/set300/windowsxp.gif", 15, "…/windowsxp.gif"},
        {"/home/user/set300/windowsxp.gif", 14, "windowsxp.gif"},
        {"/home/user/set300/windowsxp.gif", 13, "windowsxp.gif"},
        // only a name wider than the row loses its middle
        {"/home/user/set300/windowsxp.gif", 12, "window…p.gif"},
        {"/home/user/set300/windowsxp.gif", 7, "win…gif"},
        {"/home/user/set300/windowsxp.gif", 1, "…"},
        {"/home/user/set300/windowsxp.gif", 0, ""},
        {"/home/user/set300/windowsxp.gif", -5, ""},
        {"relative_name.gif", 9, "rela….gif"},
        {"/top.gif", 7, "top.gif"},
        {"/top.gif", 5, "to…if"},
        {"/home/user/pictures/frames/", 12, "/h…s/frames/"},
        {"/home/user/pictures/frames/", 9, "…/frames/"},
        {"", 0, ""},
        {"/写真/フレーム一.gif", 11, "…/フレーム一.gif"},
        {"/写真/フレーム一.gif", 8, "フレーム…gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(c.width));
        EXPECT_EQ(FitPath(c.path, c.width, Characters), c.shown);
    }
}

// Whatever the width and the face, what is shown fits, is whole UTF-8, and holds the whole
// name whenever the name alone fits.
TEST(FitPath, WhatIsShownFitsAndKeepsTheNameWheneverItCan)
{
    const std::vector<std::string> paths = {"/home/WWWWWWW/illi/WWiiWW-08.gif",
                                            "/a/b/c/d/e/f/g/h/i/j/k/frame.gif",
                                            "/写真/旅行/フレーム一二三.gif",
                                            "name_without_any_folder.gif",
                                            "/x/",
                                            "/",
                                            "//a//b.gif"};
    for (const std::string& path : paths) {
        const std::string name = path.substr(path.find_last_of('/', path.find_last_not_of('/')) + 1);
        for (int width = 0; width <= Proportional(path) + 2; ++width) {
            SCOPED_TRACE(path + " in " + std::to_string(width));
            const std::string shown = FitPath(path, width, Proportional);
            EXPECT_LE(Proportional(shown), width);
            EXPECT_EQ(CharacterCount(shown), CharacterCount(std::string(FirstCharacters(shown, 1000))));
            if (Proportional(name) <= width) {
                EXPECT_TRUE(shown.ends_with(name)) << shown;
            }
            if (Proportional(path) <= width) {
                EXPECT_EQ(shown, path);
            }
        }
    }
}

} // namespace
} // namespace loopsmith
