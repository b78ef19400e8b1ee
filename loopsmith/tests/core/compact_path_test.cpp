// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/compact_path.h"

#include <vector>

#include <gtest/gtest.h>

#include "loopsmith/core/utf8_text.h"

namespace loopsmith {
namespace {

// Checks what CompactPath returns for a path and a budget, where the budget is one more than the
// longest result allowed: 32 leaves room for 31 characters. The tests go from paths that fit,
// through paths that lose folders or the end of their name, to budgets with hardly any room. The
// last test uses multibyte text, where the limit counts characters and not bytes.
TEST(CompactPath, ShortPathsComeBackUnchanged)
{
    const std::vector<std::string> paths = {"", "/a.gif", "/home/user/picture/frame01.gif", // 30
                                            "/home/user/picture/frame001.gif"};             // 31
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CompactPath(path, 32), path);
    }
}

TEST(CompactPath, LongPathsKeepTheirNameWithinTheBudget)
{
    struct Case {
        const char* path;
        int budget;
        const char* expected;
    };
    // Leading folders stay while they fit: the first result has 28 characters, and keeping
    // "pictures/" as well would make 37. A 27-character name still fits behind ".../", a
    // 28-character one only behind "...", and a longer one is cut to 28 plus the dots. A closing
    // slash stays with the last folder.
    const std::vector<Case> cases = {
        {"/home/user/pictures/frames/frame0001.gif", 32, "/home/user/.../frame0001.gif"},
        {"/home/user/pictures/frames/f.gif", 32, "/home/user/pictures/.../f.gif"},
        {"/averyveryverylongfoldername/x/frame.gif", 32, "/.../frame.gif"},
        {"relative/folder/names/go/on/and/on/x.gif", 32, "relative/folder/names/.../x.gif"},
        {"/home/user/abcdefghijklmnopqrstuvw.gif", 32, ".../abcdefghijklmnopqrstuvw.gif"},
        {"/home/user/abcdefghijklmnopqrstuvwx.gif", 32, "...abcdefghijklmnopqrstuvwx.gif"},
        {"/home/user/a_file_name_that_is_far_too_long.gif", 32, "a_file_name_that_is_far_too_..."},
        {"a_file_name_without_any_folder_at_all.gif", 32, "a_file_name_without_any_fold..."},
        {"/home/user/pictures/frames/", 18, "/home/.../frames/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string compact = CompactPath(c.path, c.budget);
        EXPECT_EQ(compact, c.expected);
        // Bytes equal characters here because these paths are plain ASCII.
        EXPECT_LE(compact.size(), static_cast<std::size_t>(c.budget - 1));
    }
}

TEST(CompactPath, TinyBudgetsStillFit)
{
    EXPECT_EQ(CompactPath("/home/user/frame.gif", 0), "");
    EXPECT_EQ(CompactPath("/home/user/frame.gif", 1), "");
    // With room for two characters, even the dots are cut.
    EXPECT_EQ(CompactPath("/home/user/frame.gif", 3), "..");
    EXPECT_EQ(CompactPath("/home/user/frame.gif", 4), "...");
    EXPECT_EQ(CompactPath("/home/user/frame.gif", 8), "fram...");
}

TEST(CompactPath, CountsCharactersNotBytesAndNeverSplitsOne)
{
    // 27 characters, 39 bytes: fits unchanged
    const std::string japanese = "/home/ユーザー/画像/アニメ/frame.gif";
    EXPECT_EQ(CompactPath(japanese, 32), japanese);

    const std::string longer = "/home/ユーザー/画像/アニメーション素材/とても長いフォルダ/コマ01.gif";
    const std::string compact = CompactPath(longer, 32);
    EXPECT_EQ(compact, "/home/ユーザー/画像/.../コマ01.gif");
    EXPECT_LE(CharacterCount(compact), 31u);

    const std::string cut =
        CompactPath("/x/いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえて.gif", 32);
    // 28 kana and three dots make 31 characters but 87 bytes, so a limit in bytes would fail here.
    EXPECT_EQ(CharacterCount(cut), 31u);
    EXPECT_EQ(cut, "いろはにほへとちりぬるをわかよたれそつねならむうゐのおく...");
}

} // namespace
} // namespace loopsmith
