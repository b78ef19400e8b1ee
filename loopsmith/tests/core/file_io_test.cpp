// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/file_io.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "loopsmith/core/atomic_file.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

TEST(FileIo, ReadsWholeFilesOfEverySize)
{
    TempFolder folder;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200'001}}) {
        SCOPED_TRACE(size);
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7);
        }
        const auto read = ReadWholeFile(folder.write("f.bin", bytes));
        ASSERT_TRUE(read.ok()) << read.message;
        EXPECT_EQ(read.value, bytes);
    }
}

// One buffer read into again and again: each read gives exactly that file's bytes, whatever an
// earlier, larger file left in the storage, and says whether the file can be read again.
TEST(FileIo, ReusedBufferHoldsExactlyEachFileInTurn)
{
    TempFolder folder;
    struct Case {
        std::size_t size;
        std::uint8_t fill;
    };
    const std::vector<Case> cases = {{200'001, 0xAA}, {3, 0x01}, {0, 0x00}, {65'536, 0x55}, {65'537, 0x66}};
    FileBytes buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes bytes(c.size, c.fill);
        const Result<FileKind> read = ReadWholeFileInto(folder.write("f.bin", bytes), buffer);
        ASSERT_TRUE(read.ok()) << read.message;
        EXPECT_EQ(read.value, FileKind::Regular);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), bytes);
    }
    // a pipe tells no size: read to its end all the same, and not one to read twice
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const Bytes piped(5000, 0x42);
    ASSERT_EQ(::write(ends[1], piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
    ::close(ends[1]);
    const Result<FileKind> read = ReadWholeFileInto("/proc/self/fd/" + std::to_string(ends[0]), buffer);
    ::close(ends[0]);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.value, FileKind::Other);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), piped);
    // nor is a system file whose size says 0 and which makes its text as it is read
    const Result<FileKind> made = ReadWholeFileInto("/proc/self/status", buffer);
    ASSERT_TRUE(made.ok()) << made.message;
    EXPECT_EQ(made.value, FileKind::Other);
    EXPECT_FALSE(buffer.empty());
    // a failure leaves the buffer empty
    EXPECT_FALSE(ReadWholeFileInto(folder.path() / "none", buffer).ok());
    EXPECT_TRUE(buffer.empty());
}

TEST(FileIo, UnreadableFilesSayWhy)
{
    TempFolder folder;
    const auto missing = ReadWholeFile(folder.path() / "none");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message.find("No such file"), std::string::npos) << missing.message;
    const auto folderRead = ReadWholeFile(folder.path());
    EXPECT_FALSE(folderRead.ok());
    EXPECT_NE(folderRead.message.find("folder"), std::string::npos) << folderRead.message;
    // a device that never ends fails once it has given more than a stream may hold
    FileBytes bytes;
    const auto endless = ReadWholeFileInto("/dev/zero", bytes);
    EXPECT_FALSE(endless.ok());
    EXPECT_NE(endless.message.find("cannot read /dev/zero: it gives more than 512 MB"), std::string::npos)
        << endless.message;
    EXPECT_TRUE(bytes.empty());
}

TEST(FileIo, WritesAndCopiesReplaceTheTargetOnlyWhenComplete)
{
    TempFolder folder;
    const fs::path target = folder.write("t.gif", {'o', 'l', 'd'});
    const Status written = WriteFileAtomically(target, Bytes{1, 2, 3, 4});
    ASSERT_TRUE(written.ok()) << written.message;
    EXPECT_EQ(ReadBytes(target), (Bytes{1, 2, 3, 4}));

    const fs::path copy = folder.path() / "prev.gif";
    const Status copied = CopyFileAtomically(target, copy);
    ASSERT_TRUE(copied.ok()) << copied.message;
    EXPECT_EQ(ReadBytes(copy), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"prev.gif", "t.gif"}));

    const Status noSource = CopyFileAtomically(folder.path() / "none", copy);
    EXPECT_FALSE(noSource.ok());
    EXPECT_NE(noSource.message.find("none"), std::string::npos) << noSource.message;
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "no" / "x.gif", Bytes{1}).ok());
    EXPECT_EQ(ReadBytes(copy), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"prev.gif", "t.gif"}));
}

TEST(FileIo, AbandonedWriteLeavesNothingBehind)
{
    TempFolder folder;
    const fs::path target = folder.write("t.gif", {'o', 'l', 'd'});
    {
        AtomicFile file;
        const Status opened = file.open(target);
        ASSERT_TRUE(opened.ok()) << opened.message;
        ASSERT_TRUE(file.write(Bytes{9, 9, 9, 9, 9}));
        EXPECT_TRUE(fs::exists(file.temporaryPath()));
        EXPECT_EQ(file.temporaryPath().parent_path(), folder.path());
    }
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"t.gif"});
}

} // namespace
} // namespace loopsmith::test
