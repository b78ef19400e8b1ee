// SPDX-License-Identifier: GPL-3.0-or-later
// The safe output file: what it refuses, and what a failure mid-way leaves.
#include "loopsmith/core/atomic_file.h"

#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {
namespace fs = std::filesystem;

constexpr int kNobody = 65534;
// Differs from 0, 1 and 3, the other statuses the child gives, so a test can skip when it sees
// this one and not take it for a failed job.
constexpr int kCannotDropRoot = 77;

// Runs `job` in a child process as an ordinary user (root drops to nobody, since root may write
// any file) and gives its message back; the child's exit status is `job`'s result, or
// kCannotDropRoot.
struct ChildRun {
    // Stays -1 when no pipe could be made, and is -1 as well when a signal ended the child.
    int status = -1;
    std::string message;
};

// The job runs in a fork because it may lower limits or give up root, which the test process could
// not undo for the tests after it. Its message comes back through a pipe and its success through
// the exit status.
ChildRun RunInChild(const std::function<Status()>& job, bool asOrdinaryUser)
{
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (asOrdinaryUser && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(kCannotDropRoot);
        }
        const Status status = job();
        // An empty message writes 0 bytes, which is no error; only a negative result gives status
        // 3. The child leaves by _exit so that it does not run the exit handlers or flush the
        // buffers it copied from the test process.
        const ssize_t written = ::write(ends[1], status.message.data(), status.message.size());
        ::_exit(written < 0 ? 3 : (status.ok() ? 0 : 1));
    }
    ::close(ends[1]);
    ChildRun run;
    char chunk[512];
    ssize_t got = 0;
    // Read to the end before waiting: a child blocked on a full pipe would never exit. The end is
    // seen only because the parent has closed its own writing end.
    while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0) {
        run.message.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The full order of calls: open, write, commit. `write` tells only success or failure, so the
// reason is taken from lastFailure(). An early return drops the file without a commit, and the
// tests below check that this leaves the target and its folder as they were.
Status WriteWhole(const fs::path& target, const Bytes& bytes)
{
    AtomicFile file;
    if (Status opened = file.open(target); !opened.ok()) {
        return opened;
    }
    if (!file.write(bytes)) {
        return file.lastFailure();
    }
    return file.commit();
}

TEST(AtomicFile, LongestNamesFallBackToAShortTemporaryName)
{
    TempFolder folder;
    const Bytes bytes = {'n', 'e', 'w'};
    // a name of up to 241 bytes leaves room for ".NAME.tmp-XXXXXXXX" within the 255 a name may have
    for (const std::size_t length : {std::size_t{1}, std::size_t{241}, std::size_t{242}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const fs::path target = folder.path() / name;
        AtomicFile file;
        ASSERT_TRUE(file.open(target).ok());
        const std::string temporary = file.temporaryPath().filename().string();
        EXPECT_EQ(temporary.rfind(length <= 241 ? "." + name + ".tmp-" : std::string(".tmp-"), 0), 0u)
            << temporary;
        ASSERT_TRUE(file.write(bytes));
        const Status committed = file.commit();
        ASSERT_TRUE(committed.ok()) << committed.message;
        EXPECT_EQ(ReadBytes(target), bytes);
        // After the commit only the target is left; the temporary name is gone.
        EXPECT_EQ(folder.names(), std::vector<std::string>{name});
        // Keeps the folder empty for the next length, whose check expects a single name.
        fs::remove(target);
    }
    // a name longer than any the folder can hold is still refused, naming it
    const fs::path tooLong = folder.path() / std::string(256, 'n');
    const Status refused = WriteWhole(tooLong, bytes);
    EXPECT_EQ(refused.code, ErrorCode::CannotWrite);
    EXPECT_NE(refused.message.find("File name too long"), std::string::npos) << refused.message;
    EXPECT_TRUE(folder.names().empty());
}

// Short runs gather in the buffer, long ones go out beside what it holds: the bytes stay in order.
TEST(AtomicFile, RunsOfEveryLengthArriveInOrder)
{
    TempFolder folder;
    const fs::path target = folder.path() / "out.bin";
    AtomicFile file;
    ASSERT_TRUE(file.open(target).ok());
    Bytes expected;
    // The value runs on from one run to the next and wraps to 0 after 255.
    std::uint8_t next = 0;
    // The lengths mix short and long runs, sit on and just below powers of two, and include an
    // empty run, which must succeed and add nothing.
    for (const std::size_t length : {3, 10'000, 1, 70'000, 8'191, 8'192, 65'536, 5, 0, 140'000, 2}) {
        Bytes run(length);
        for (std::uint8_t& byte : run) {
            byte = next++;
        }
        ASSERT_TRUE(file.write(run));
        expected.insert(expected.end(), run.begin(), run.end());
    }
    const Bytes patched = {0xEE, 0xEE};
    // Offsets 9,999 and 10,000 lie near the end of the second run, which covers 3 to 10,002. Nine
    // more runs have been written since, and the patch must change neither them nor the length.
    ASSERT_TRUE(file.patch(9'999, patched));
    expected[9'999] = expected[10'000] = 0xEE;
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(ReadBytes(target), expected);
}

TEST(AtomicFile, RefusesWhatItMustNotReplace)
{
    TempFolder folder;
    fs::create_directory(folder.path() / "taken");
    struct Case {
        const char* name;
        fs::path target;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"NoName", "", "no file name"},
        {"Folder", folder.path() / "taken", (folder.path() / "taken").string() + ": it is a folder"},
        {"NoSuchFolder", folder.path() / "none" / "x.gif", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtomicFile file;
        const Status opened = file.open(c.target);
        EXPECT_EQ(opened.code, ErrorCode::CannotWrite);
        EXPECT_NE(opened.message.find(c.message), std::string::npos) << opened.message;
        // After a refused open the object takes no bytes, and says so by returning false.
        EXPECT_FALSE(file.write(Bytes{1}));
    }
    // Neither the missing folder "none" nor a temporary file was made along the way.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, ReadOnlyOutputIsRefusedNamingIt)
{
    TempFolder folder;
    // the folder is writable by anyone: only the file's own mode can refuse
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path target = folder.write("locked.gif", {'o', 'l', 'd'});
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Only the child gives up root; the checks and the clean-up below run with the rights the test
    // started with.
    const ChildRun run = RunInChild([&] { return WriteWhole(target, Bytes{1, 2, 3}); }, true);
    if (run.status == kCannotDropRoot) {
        GTEST_SKIP() << "cannot run as an ordinary user";
    }
    // Status 1 is a failure returned by the job itself, not a crash (-1) or a broken pipe (3).
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find(target.string() + " is not writable"), std::string::npos) << run.message;
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"locked.gif"});
}

TEST(AtomicFile, WriteFailingMidwayKeepsTheEarlierFile)
{
    TempFolder folder;
    const fs::path target = folder.write("out.gif", {'o', 'l', 'd'});
    // Three times the limit set below, so the write must fail before the file is whole.
    const Bytes large(300'000, 0x55);
    // past the file size limit a write fails with EFBIG: SIGXFSZ must not end the process
    const ChildRun run = RunInChild(
        [&] {
            // Lowers the hard limit too, which an ordinary process cannot raise again, so this
            // must happen in the child.
            const rlimit limit = {100'000, 100'000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return WriteWhole(target, large);
        },
        false);
    // A child ended by SIGXFSZ would give -1 here, so 1 shows that the failed write was reported
    // as a status.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.message.find(target.string()), std::string::npos) << run.message;
    EXPECT_NE(run.message.find(std::strerror(EFBIG)), std::string::npos) << run.message;
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.gif"});
}

TEST(AtomicFile, PatchWritesOverWhatIsAlreadyWritten)
{
    TempFolder folder;
    const fs::path target = folder.path() / "out.gif";
    Bytes bytes(100'000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    AtomicFile file;
    ASSERT_TRUE(file.open(target).ok());
    ASSERT_TRUE(file.canPatch());
    // Two writes, the first of only 10 bytes, so that the patch at 6 to 9 ends exactly where that
    // write ended. These are also the offsets at which a GIF keeps its screen size.
    ASSERT_TRUE(file.write(std::span(bytes).first(10)));
    ASSERT_TRUE(file.write(std::span(bytes).subspan(10)));
    ASSERT_TRUE(file.patch(6, Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
    ASSERT_TRUE(file.commit().ok());
    // The temporary lives until the end of the statement, long enough for the copy to read from
    // it.
    std::copy_n(Bytes{0xAA, 0xBB, 0xCC, 0xDD}.begin(), 4, bytes.begin() + 6);
    EXPECT_EQ(ReadBytes(target), bytes);

    // A device is written directly: it has no temporary file, and bytes already sent cannot be
    // changed. Callers can ask canPatch() first, and a patch tried anyway returns false.
    AtomicFile device;
    ASSERT_TRUE(device.open("/dev/null").ok());
    EXPECT_FALSE(device.canPatch());
    EXPECT_TRUE(device.temporaryPath().empty());
    EXPECT_FALSE(device.patch(0, Bytes{1}));
}

} // namespace
} // namespace loopsmith::test
