#include "loopsmith/core/atomic_file.h"

#include <cerrno>
#include <random>
#include <system_error>

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

std::string ReasonOf(int code)
{
    return std::generic_category().message(code);
}

// The file a symbolic link names is replaced, not the link.
fs::path ResolvedTarget(const fs::path& target)
{
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path real = fs::weakly_canonical(target, ec);
        if (!ec) {
            return real;
        }
    }
    return target;
}

std::string RandomSuffix()
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 35);
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kDigits[pick(generator)];
    }
    return suffix;
}

} // namespace

AtomicFile::~AtomicFile()
{
    discard();
}

Status AtomicFile::lastFailure() const
{
    if (m_error.empty()) {
        return Failure(ErrorCode::CannotWrite,
                       "cannot write " + m_target.string() + ": the file is not open");
    }
    return Failure(ErrorCode::CannotWrite, m_error);
}

Status AtomicFile::fail(const std::string& what, int code)
{
    m_error = "cannot write " + m_target.string() + ": " + what;
    if (code != 0) {
        m_error += ": " + ReasonOf(code);
    }
    discard();
    return lastFailure();
}

Status AtomicFile::open(const fs::path& target)
{
    discard();
    m_error.clear();
    m_target = ResolvedTarget(target);
    std::error_code ec;
    if (fs::is_directory(m_target, ec)) {
        return fail("it is a folder", 0);
    }
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    std::string stem = ".";
    stem.append(m_target.filename().string()).append(".tmp-");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (stem + RandomSuffix());
        errno = 0;
        // "x": created here and now, never an existing file
        m_file = std::fopen(candidate.c_str(), "wbx");
        if (m_file != nullptr) {
            m_temporary = candidate;
            return {};
        }
        if (errno != EEXIST) {
            return fail("cannot create a temporary file in " + folder.string(), errno);
        }
    }
    return fail("cannot find a free temporary name in " + folder.string(), 0);
}

bool AtomicFile::write(std::span<const std::uint8_t> bytes)
{
    if (m_file == nullptr) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        fail("write failed", errno);
        return false;
    }
    return true;
}

Status AtomicFile::commit()
{
    if (m_file == nullptr) {
        return lastFailure();
    }
    errno = 0;
    const bool flushed = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!flushed || !closed) {
        return fail("write failed", flushError != 0 ? flushError : errno);
    }
    std::error_code ec;
    const auto old = fs::status(m_target, ec);
    if (!ec && fs::exists(old)) {
        fs::permissions(m_temporary, old.permissions(), ec); // keep the replaced file's mode
    }
    fs::rename(m_temporary, m_target, ec);
    if (ec) {
        return fail("cannot rename the temporary file over it", ec.value());
    }
    m_temporary.clear();
    return {};
}

void AtomicFile::discard()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.empty()) {
        std::error_code ec;
        fs::remove(m_temporary, ec);
        m_temporary.clear();
    }
}

} // namespace loopsmith
