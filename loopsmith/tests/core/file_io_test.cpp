#include "file_io.h"

#include "atomic_file.h"
#include "gif_builder.h"

#include <gtest/gtest.h>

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
        std::string error;
        const auto read = ReadWholeFile(folder.write("f.bin", bytes), error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(*read, bytes);
    }
}

TEST(FileIo, UnreadableFilesSayWhy)
{
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(folder.path() / "none", error).has_value());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(folder.path(), error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(FileIo, WritesAndCopiesReplaceTheTargetOnlyWhenComplete)
{
    TempFolder folder;
    const fs::path target = folder.write("t.gif", {'o', 'l', 'd'});
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, Bytes{1, 2, 3, 4}, error)) << error;
    EXPECT_EQ(ReadBytes(target), (Bytes{1, 2, 3, 4}));

    const fs::path copy = folder.path() / "prev.gif";
    ASSERT_TRUE(CopyFileAtomically(target, copy, error)) << error;
    EXPECT_EQ(ReadBytes(copy), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"prev.gif", "t.gif"}));

    EXPECT_FALSE(CopyFileAtomically(folder.path() / "none", copy, error));
    EXPECT_NE(error.find("none"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "no" / "x.gif", Bytes{1}, error));
    EXPECT_EQ(ReadBytes(copy), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"prev.gif", "t.gif"}));
}

TEST(FileIo, AbandonedWriteLeavesNothingBehind)
{
    TempFolder folder;
    const fs::path target = folder.write("t.gif", {'o', 'l', 'd'});
    {
        AtomicFile file;
        ASSERT_TRUE(file.open(target)) << file.error();
        ASSERT_TRUE(file.write(Bytes{9, 9, 9, 9, 9}));
        EXPECT_TRUE(fs::exists(file.temporaryPath()));
        EXPECT_EQ(file.temporaryPath().parent_path(), folder.path());
    }
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"t.gif"});
}

} // namespace
} // namespace loopsmith::test
