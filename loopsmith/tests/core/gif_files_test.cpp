// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/gif_files.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

// Tests how GIF files are recognised, how a folder is listed, how dropped paths turn into frames
// and how unreadable frames are reported. Each test lays out real files and folders in its own
// TempFolder, calls one function of the engine and compares what comes back, including order and
// message text. Gif supplies a complete 2 x 2 image wherever the content itself should be no
// reason for refusal.
Bytes Gif()
{
    return PlainGif({{0, 0, 0}, {1, 1, 1}}, std::nullopt);
}

TEST(GifFiles, TheSignatureDecidesNotTheName)
{
    TempFolder folder;
    const std::string fifo = (folder.path() / "pipe.gif").native();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.path() / "dir.gif");
    struct Case {
        std::string path;
        ErrorCode code;
        const char* reason; // the end of the message
    };
    // old.gif passes with only two bytes after its signature, so the check does not ask for a
    // complete file. gifts.gif begins with "GIF" but has no version after it, and fails.
    const Case cases[] = {
        {folder.write("real.txt", Gif()).native(), ErrorCode::None, ""},
        {folder.write("old.gif", Bytes{'G', 'I', 'F', '8', '7', 'a', 0, 0}).native(), ErrorCode::None, ""},
        {folder.write("text.gif", Bytes{'h', 'i'}).native(), ErrorCode::NotGif, ": not a GIF file"},
        {folder.write("gifts.gif", Bytes{'G', 'I', 'F', 't', 's', '!'}).native(), ErrorCode::NotGif,
         ": not a GIF file"},
        {folder.write("empty.gif", Bytes{}).native(), ErrorCode::NotGif, ": not a GIF file"},
        // a FIFO with no writer would block an open that waits
        {fifo, ErrorCode::CannotRead, ": it is not a regular file"},
        {"/dev/null", ErrorCode::CannotRead, ": it is not a regular file"},
        {(folder.path() / "dir.gif").native(), ErrorCode::CannotRead, ": it is a folder"},
        {(folder.path() / "gone.gif").native(), ErrorCode::CannotRead, ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Status checked = CheckGifSignature(c.path);
        EXPECT_EQ(checked.code, c.code) << checked.message;
        // Every message ends with an empty reason, so for the rows that succeed only the code is
        // really tested.
        EXPECT_TRUE(checked.message.ends_with(c.reason)) << checked.message;
        if (!checked.ok()) {
            EXPECT_NE(checked.message.find(c.path), std::string::npos) << checked.message;
        }
    }
}

// The browser's list and a dropped folder agree: "*.gif" in any case, hidden names and what is
// no regular file left out, by name with letter case ignored.
TEST(GifFiles, AFolderListsItsGifFilesAndSubfoldersInTheBrowsersOrder)
{
    TempFolder folder;
    // "A.GIF" and "a.gif" must be two files, so the test needs a file system that tells letter
    // case apart. "gif" has no dot before it and must not be listed.
    for (const char* name : {"b.gif", "A.GIF", "c.Gif", "a.gif", ".hidden.gif", "notes.txt", "gif"}) {
        folder.write(name, Gif());
    }
    // The byte E9 before a dot is not valid UTF-8, so this name shows that the listing hands back
    // file names byte for byte.
    folder.write("z\xE9.gif", Gif());
    fs::create_directory(folder.path() / "Sub");
    fs::create_directory(folder.path() / "alpha");
    fs::create_directory(folder.path() / ".git");
    // Links count as what they lead to: a folder or a regular file is listed under the link's own
    // name, while a device or a missing target appears in neither list.
    fs::create_symlink(folder.path() / "alpha", folder.path() / "link-to-folder");
    fs::create_symlink(folder.path() / "b.gif", folder.path() / "link.gif");
    fs::create_symlink("/dev/null", folder.path() / "null.gif");
    fs::create_symlink(folder.path() / "gone", folder.path() / "dangling.gif");
    const Result<FolderListing> listing = ListFolder(folder.path().native());
    ASSERT_TRUE(listing.ok()) << listing.message;
    EXPECT_EQ(listing.value.gifFiles,
              (std::vector<std::string>{"A.GIF", "a.gif", "b.gif", "c.Gif", "link.gif", "z\xE9.gif"}));
    // Plain byte order would put "Sub" first, as capitals sort before small letters.
    EXPECT_EQ(listing.value.folders, (std::vector<std::string>{"alpha", "link-to-folder", "Sub"}));

    const Result<FolderListing> missing = ListFolder((folder.path() / "none").native());
    EXPECT_EQ(missing.code, ErrorCode::CannotRead);
    EXPECT_NE(missing.message.find("none"), std::string::npos);
}

TEST(GifFiles, ADropGivesFilesAndFoldersGifsInOrderAndNamesEveryOneLeftOut)
{
    TempFolder folder;
    const std::string set = (folder.path() / "set").native();
    fs::create_directories(folder.path() / "set" / "deeper");
    folder.write("set/2.gif", Gif());
    folder.write("set/1.gif", Gif());
    // The extension fits, so only the content can rule this file out.
    folder.write("set/fake.gif", Bytes{'n', 'o'});
    folder.write("set/deeper/3.gif", Gif());
    fs::create_directory(folder.path() / "empty");
    const std::string single = folder.write("single.gif", Gif()).native();
    const std::string text = folder.write("notes.txt", Bytes{'h', 'i'}).native();
    const std::string gone = (folder.path() / "gone.gif").native();
    const std::string empty = (folder.path() / "empty").native();

    // The single file is dropped twice and must appear twice, at both places. The empty path must
    // give neither a frame nor a warning.
    const Result<std::vector<std::string>> frames =
        GifFramesOfDrop({single, "", set, text, gone, empty, single});
    // Paths left out are warnings and not a failure, so the result is still ok with four of them.
    EXPECT_TRUE(frames.ok());
    EXPECT_EQ(frames.value, (std::vector<std::string>{single, set + "/1.gif", set + "/2.gif", single}))
        << "the subfolder is not entered";
    // Warnings follow the order of the drop: fake.gif comes first because its folder stands before
    // the other bad paths. The subfolder gets no warning.
    ASSERT_EQ(frames.warnings.size(), 4u);
    EXPECT_EQ(frames.warnings[0], set + "/fake.gif: not a GIF file");
    EXPECT_EQ(frames.warnings[1], text + ": not a GIF file");
    EXPECT_EQ(frames.warnings[2], "cannot read " + gone + ": No such file or directory");
    EXPECT_EQ(frames.warnings[3], empty + ": the folder holds no GIF file");
}

TEST(GifFiles, EveryUnreadableFrameIsNamedWithItsCause)
{
    TempFolder folder;
    const std::string good = folder.write("good.gif", Gif()).native();
    const std::string text = folder.write("text.gif", Bytes{'h', 'i'}).native();
    // Thirteen bytes: the signature and a 1 x 1 screen without a colour table, then nothing. The
    // signature alone would pass, so this frame is caught only by reading further.
    const std::string headOnly =
        folder.write("head.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}).native();
    const std::string fifo = (folder.path() / "pipe.gif").native();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string gone = (folder.path() / "gone.gif").native();
    // Frame numbers start at 1 and count the good frames too, so the text file in second place is
    // "frame 2" and headOnly is "frame 4".
    const std::vector<std::string> unreadable =
        UnreadableFrames({{good, "5"}, {text, "5"}, {good, "5"}, {headOnly, "5"}, {fifo, "5"}, {gone, "5"}});
    ASSERT_EQ(unreadable.size(), 4u);
    EXPECT_EQ(unreadable[0], "frame 2: " + text + ": not a GIF file");
    // rfind from position 0 tests how the message begins; the wording of the cause is left open
    // here.
    EXPECT_EQ(unreadable[1].rfind("frame 4: " + headOnly, 0), 0u) << unreadable[1];
    EXPECT_EQ(unreadable[2], "frame 5: cannot read " + fifo + ": it is not a regular file");
    EXPECT_EQ(unreadable[3], "frame 6: cannot read " + gone + ": No such file or directory");
    EXPECT_TRUE(UnreadableFrames({{good, "5"}, {good, "1"}}).empty());
}

} // namespace
} // namespace loopsmith::test
