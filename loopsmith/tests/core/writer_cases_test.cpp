// SPDX-License-Identifier: GPL-3.0-or-later
// The writer cases that Transfold's writer keeps too (writer_cases.txt, the same file under each
// program's tests), run against AtomicFile.
#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "loopsmith/core/atomic_file.h"

using namespace loopsmith;

namespace {

using Words = std::vector<std::string>;

// One case of the table; its steps run in the order they were read, set-up, writes and checks
// alike.
struct WriterCase {
    std::string title;
    std::string needs; // "root", "user" or empty
    // In each step the first word picks the action and the rest are its arguments.
    std::vector<Words> steps;
};

// Splits each line at white space; a "case" line opens a new case and later lines become its
// steps. A file that cannot be opened gives an empty list, which the test refuses.
std::vector<WriterCase> ReadCases(const char* path)
{
    std::vector<WriterCase> cases;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Words step;
        for (std::string word; words >> word;) {
            step.push_back(word);
        }
        // The test for an empty step must come first, since a blank line has no `step[0]` to look
        // into.
        if (step.empty() || step[0][0] == '#') {
            continue;
        }
        if (step[0] == "case") {
            WriterCase c;
            // Cuts the five characters of "case " off the raw line, which keeps the title's own
            // spacing.
            c.title = line.substr(5);
            // Both endings are five characters long, hence the resize by 5, and `need + 1` skips
            // the blank. "case keeps owner root" gives the title "keeps owner" and needs "root".
            for (const char* need : {" root", " user"}) {
                if (c.title.ends_with(need)) {
                    c.needs = need + 1;
                    c.title.resize(c.title.size() - 5);
                }
            }
            cases.push_back(c);
        } else if (!cases.empty()) {
            cases.back().steps.push_back(step);
        }
    }
    return cases;
}

// LONG becomes 247 letters, which fits the usual limit of 255 bytes for a name. With a leading dot
// and ".tmp-" plus eight characters it would be 261 and no longer fit.
std::string Expand(const std::string& name)
{
    return std::regex_replace(name, std::regex("LONG"), std::string(247, 'n'));
}

// The marker keeps a file that cannot be opened apart from an empty one.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<unreadable>");
}

// Sorted because `readdir` promises no order; hidden names are included, and a folder that cannot
// be opened gives an empty list.
Words Names(const std::string& folder)
{
    Words names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// `readlink` adds no closing zero, so the string is built from the returned length.
std::string LinkTarget(const std::string& path)
{
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    return length < 0 ? std::string("<not a link>") : std::string(target, static_cast<std::size_t>(length));
}

// Reads the digits as octal: "644" gives 420, which is 0644.
unsigned Mode(const std::string& text)
{
    return static_cast<unsigned>(std::stoul(text, nullptr, 8));
}

// The folder of a case, its FIFOs' reading ends and what the write did.
class CaseRun {
public:
    explicit CaseRun(std::string root) : m_root(std::move(root)) {}
    ~CaseRun()
    {
        // The reading ends stay open until here because the checks read through them after the
        // write.
        for (const auto& [name, fd] : m_fifos) {
            ::close(fd);
        }
    }

    std::string at(const std::string& name) const { return m_root + "/" + Expand(name); }

    // Carries out one set-up step. A failed ASSERT leaves only this method, so the test still goes
    // on to the next step.
    void setUp(const Words& s)
    {
        const std::string path = at(s[1]);
        if (s[0] == "dir") {
            // The umask can take bits from the mode given to `mkdir`, so a mode named in the step
            // is set by `chmod` afterwards.
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
            if (s.size() > 2) {
                ASSERT_EQ(::chmod(path.c_str(), Mode(s[2])), 0);
            }
        } else if (s[0] == "file") {
            std::ofstream(path, std::ios::binary) << s[2];
        } else if (s[0] == "link") {
            // The target is stored as written in the table, neither expanded nor put under the
            // root, so a relative one resolves from the link's own folder.
            ASSERT_EQ(::symlink(s[2].c_str(), path.c_str()), 0) << path;
        } else if (s[0] == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
            // a reader is there, so that a writer that opens the FIFO never waits
            m_fifos[s[1]] = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else if (s[0] == "owner") {
            const auto uid = static_cast<uid_t>(std::stoul(s[2]));
            // `lchown` changes a link itself, not what it points to; the same number serves as
            // user and group.
            ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
        } else if (s[0] == "mode") {
            ASSERT_EQ(::chmod(path.c_str(), Mode(s[2])), 0);
        } else if (s[0] == "as") {
            // the writer runs as that user, who must reach the case's folder
            m_writerUid = static_cast<uid_t>(std::stoul(s[1]));
            // `mkdtemp` makes the folder with mode 0700, which would keep any other ordinary user
            // out.
            ASSERT_EQ(::chmod(m_root.c_str(), 0755), 0);
        }
    }

    // Writes the new bytes to `name`, noting the hidden names beside `besideTarget` meanwhile.
    void write(const std::string& name, const std::string& besideTarget)
    {
        // Only the effective user changes, so the process can return to 0 afterwards. The work
        // sits in `writeHere` so that an early return there would still come back to the restoring
        // call.
        if (m_writerUid) {
            ASSERT_EQ(::seteuid(*m_writerUid), 0);
            writeHere(name, besideTarget);
            ASSERT_EQ(::seteuid(0), 0);
            return;
        }
        writeHere(name, besideTarget);
    }

    // Opens, writes, looks for hidden names and then commits; `m_status` ends up with the first
    // failure or the result of the commit.
    void writeHere(const std::string& name, const std::string& besideTarget)
    {
        m_written = name;
        AtomicFile file;
        m_status = file.open(at(name));
        const std::string bytes = kNewBytes;
        if (m_status.ok() &&
            !file.write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) {
            m_status = file.lastFailure();
        }
        // The look must fall between write and commit, while a temporary file would still be there
        // under its own name.
        for (const std::string& entry : Names(besideTarget)) {
            if (entry[0] == '.') {
                // Names add up over all writes of a case, and the "temporary" check expects
                // exactly one in total.
                m_hidden.push_back(entry);
            }
        }
        if (m_status.ok()) {
            m_status = file.commit();
        }
    }

    void check(const Words& s)
    {
        // Some checks can stand without an argument, so `s[1]` is read only if present.
        const std::string path = s.size() > 1 ? at(s[1]) : std::string();
        const std::string message = m_status.message;
        if (s[0] == "written") {
            ASSERT_TRUE(m_status.ok()) << message;
            EXPECT_EQ(Contents(path), kNewBytes);
        } else if (s[0] == "streamed") {
            ASSERT_TRUE(m_status.ok()) << message;
            EXPECT_EQ(received(s[1]), kNewBytes);
            struct stat info {};
            // `lstat` shows that the name is still the FIFO itself and was not replaced by a
            // regular file or a link.
            EXPECT_TRUE(::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
        } else if (s[0] == "refused") {
            EXPECT_FALSE(m_status.ok());
            EXPECT_NE(message.find(at(m_written)), std::string::npos) << message;
        } else if (s[0] == "temporary") {
            // For "long", a written "sub/out.gif" must give a name like ".out.gif.tmp-ab12cd34";
            // any other word asks for the form without the file name. If there is no slash,
            // `rfind` gives `npos`, and adding 1 wraps to 0, so the whole name is used.
            const std::regex form(s[1] == "long"
                                      ? "\\." + Expand(m_written.substr(m_written.rfind('/') + 1)) +
                                            "\\.tmp-[0-9a-z]{8}"
                                      : std::string("\\.tmp-[0-9a-z]{8}"));
            ASSERT_EQ(m_hidden.size(), 1u);
            EXPECT_TRUE(std::regex_match(m_hidden[0], form)) << m_hidden[0];
        } else if (s[0] == "same") {
            EXPECT_EQ(Contents(path), s[2]);
        } else if (s[0] == "islink") {
            EXPECT_EQ(LinkTarget(path), s[2]);
        } else if (s[0] == "mode-is") {
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            // The mask drops the file type and keeps the permission, set-user, set-group and
            // sticky bits.
            EXPECT_EQ(info.st_mode & 07777, Mode(s[2]));
        } else if (s[0] == "names") {
            // The expected names must stand in the table in sorted order as they are after
            // expansion, because only the found names are sorted.
            Words expected(s.begin() + 2, s.end());
            std::transform(expected.begin(), expected.end(), expected.begin(), Expand);
            EXPECT_EQ(Names(path), expected);
        }
    }

    // Every FIFO but those streamed into received nothing.
    void checkUntouchedFifos(const Words& streamed)
    {
        for (const auto& [name, fd] : m_fifos) {
            if (std::find(streamed.begin(), streamed.end(), name) == streamed.end()) {
                EXPECT_EQ(received(name), std::string()) << name;
            }
        }
    }

private:
    static constexpr const char* kNewBytes = "the new bytes of the case";

    // Drains the FIFO, so a second call returns only what came since. The descriptor does not
    // block: `read` gives 0 without a writer and -1 with an idle one, and both end the loop.
    std::string received(const std::string& fifo)
    {
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_fifos[fifo], buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    std::string m_root;
    // Keyed by the name as the table has it, before expansion.
    std::map<std::string, int> m_fifos;
    std::string m_written;
    // Empty until an "as" step; writes then run as the test's own user.
    std::optional<uid_t> m_writerUid;
    Words m_hidden;
    Status m_status;
};

// The folder where the new bytes land: that of the name "written" names, else of the written name.
std::string LandingFolder(const WriterCase& c, const CaseRun& run)
{
    // Looks through the whole case, later checks included, because the folder is needed before the
    // write. With "write link" and then "written real/out", the result is the folder "real" under
    // the root; the last such check wins.
    std::string target;
    for (const Words& s : c.steps) {
        if (s[0] == "write" && target.empty()) {
            target = s[1];
        }
        if (s[0] == "written" || s[0] == "streamed") {
            target = s[1];
        }
    }
    const std::string path = run.at(target);
    return path.substr(0, path.rfind('/'));
}

} // namespace

TEST(WriterCases, AtomicFileKeepsEveryRuleOfTheSharedTable)
{
    const std::vector<WriterCase> cases = ReadCases(WRITER_CASES);
    // Without this a missing or empty table would pass, as the loop would run no case.
    ASSERT_FALSE(cases.empty());
    const bool root = ::geteuid() == 0;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.title);
        if ((c.needs == "root" && !root) || (c.needs == "user" && root)) {
            std::cout << "[ NOTE     ] not run " << (root ? "as root" : "without root") << ": " << c.title
                      << "\n";
            continue;
        }
        // `mkdtemp` fills in the X letters in place, so this has to be a writable array.
        char folder[] = "/tmp/loopsmith-writer-case-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        CaseRun run(folder);
        Words streamed;
        for (const Words& s : c.steps) {
            if (s[0] == "write") {
                run.write(s[1], LandingFolder(c, run));
            } else if (s[0] == "dir" || s[0] == "file" || s[0] == "link" || s[0] == "fifo" ||
                       s[0] == "owner" || s[0] == "mode" || s[0] == "as") {
                run.setUp(s);
            } else {
                if (s[0] == "streamed") {
                    streamed.push_back(s[1]);
                }
                run.check(s);
            }
        }
        // Comes after all steps, when the list of streamed FIFOs is complete.
        run.checkUntouchedFifos(streamed);
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, so leftovers do
        // not fail the case.
        std::filesystem::remove_all(folder, ignored);
    }
}
