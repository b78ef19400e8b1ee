// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own reads of a GIF file: regular files only, opened without waiting, and no more
// of a file read than the head that is asked about.
#include "loopsmith/app/window_file_reader.h"

#include <filesystem>
#include <sys/stat.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Writes small GIFs to a temporary folder and checks what the reader makes of them. One test runs
// a table of control block layouts through ReadControlIndex; the other tries paths that could
// block or never end, then a huge file with a valid head. Expected indexes are optionals, so none
// differs from index 0.
const std::vector<Rgb> kTwoColors = {{0, 0, 0}, {255, 255, 255}};

QString Path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(WindowFileReader, TheControlIndexIsTheLastBlocksIndexByteWhateverItsFlag)
{
    TempFolder folder;
    const ImageOptions image;
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<int> index;
    };
    // The last argument of control() is the index byte, so control(0x00, 0, 7) must still give 7.
    // Blocks of 3 and then 5 ahead of the first image give 5.
    const Case cases[] = {
        {"flag on", GifBuilder().screen(2, 2, kTwoColors).control(0x01, 0, 1).image(image).trailer().bytes(),
         1},
        {"flag off: the index byte still counts",
         GifBuilder().screen(2, 2, kTwoColors).control(0x00, 0, 7).image(image).trailer().bytes(), 7},
        {"two blocks: the last one",
         GifBuilder()
             .screen(2, 2, kTwoColors)
             .control(0x01, 0, 3)
             .control(0x01, 0, 5)
             .image(image)
             .trailer()
             .bytes(),
         5},
        {"a block after the first image is not the first image's",
         GifBuilder()
             .screen(2, 2, kTwoColors)
             .image(image)
             .control(0x01, 0, 1)
             .image(image)
             .trailer()
             .bytes(),
         std::nullopt},
        {"no control block", GifBuilder().screen(2, 2, kTwoColors).image(image).trailer().bytes(),
         std::nullopt},
        {"no GIF", Bytes{'G', 'I', 'F', '8'}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadControlIndex(Path(folder.write("f.gif", c.bytes))), c.index);
    }
}

TEST(WindowFileReader, OnlyRegularFilesAreReadAndNothingWaits)
{
    TempFolder folder;
    const auto fifo = folder.path() / "pipe.gif";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.gif");
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO no one writes to", fifo, "not a regular file"},
        {"a link to a device", folder.path() / "zero.gif", "not a regular file"},
        {"a folder", folder.path(), "a folder, not a file"},
        {"nothing there", folder.path() / "gone.gif", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const OpenedFile opened = OpenRegularFile(Path(c.path));
        EXPECT_FALSE(opened.ok());
        EXPECT_EQ(opened.error, QString::fromLatin1(c.reason));
        EXPECT_EQ(ReadControlIndex(Path(c.path)), std::nullopt);
        EXPECT_LT(timer.elapsed(), 5000);
    }
    // a head before a 2 GiB hole: the head is read, the hole is not
    Bytes head = GifBuilder().screen(2, 2, kTwoColors).control(0x01, 0, 1).bytes();
    // 0x2C starts an image descriptor; the nine bytes after it are left 0, top 0, width 2 and
    // height 2, low byte first, then a zero flags byte.
    head.push_back(0x2C);
    head.insert(head.end(), {0, 0, 0, 0, 2, 0, 2, 0, 0});
    const auto sparse = folder.write("sparse.gif", head);
    // Growing the file fills it with zeros up to 2^31 bytes; the cast comes before the shift
    // because 2 << 30 overflows a 32-bit int.
    std::filesystem::resize_file(sparse, std::uintmax_t(2) << 30);
    EXPECT_EQ(ReadControlIndex(Path(sparse)), 1);
}

} // namespace
} // namespace loopsmith::test
