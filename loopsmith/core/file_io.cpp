#include "file_io.h"

#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kChunk = 1 << 16;

FileHandle OpenForReading(const fs::path& file, std::string& error)
{
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = "it is a folder";
        return nullptr;
    }
    errno = 0;
    FileHandle handle(std::fopen(file.c_str(), "rb"));
    if (!handle) {
        error = std::generic_category().message(errno);
    }
    return handle;
}

// Reads `expected` bytes straight into place, then on until the end, since the size may change.
bool ReadAll(std::FILE* file, std::size_t expected, std::vector<std::uint8_t>& bytes, std::string& error)
{
    bytes.resize(expected);
    bytes.resize(std::fread(bytes.data(), 1, expected, file));
    if (bytes.size() == expected) {
        std::uint8_t chunk[4096];
        std::size_t got = 0;
        do {
            got = std::fread(chunk, 1, sizeof chunk, file);
            bytes.insert(bytes.end(), chunk, chunk + got);
        } while (got == sizeof chunk);
    }
    if (std::ferror(file) != 0) {
        error = "read failed";
        return false;
    }
    return true;
}

} // namespace

bool ReadWholeFileInto(const fs::path& file, std::vector<std::uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    FileHandle handle = OpenForReading(file, error);
    if (!handle) {
        return false;
    }
    try {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        return ReadAll(handle.get(), ec ? 0 : static_cast<std::size_t>(size), bytes, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
    } catch (const std::length_error&) {
        error = "too large to read";
    }
    bytes.clear();
    return false;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFileInto(file, bytes, error)) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes, std::string& error)
{
    AtomicFile out;
    if (!out.open(file) || !out.write(bytes) || !out.commit()) {
        error = out.error();
        return false;
    }
    return true;
}

bool CopyFileAtomically(const fs::path& from, const fs::path& to, std::string& error)
{
    FileHandle source = OpenForReading(from, error);
    if (!source) {
        error = "cannot read " + from.string() + ": " + error;
        return false;
    }
    AtomicFile out;
    if (!out.open(to)) {
        error = out.error();
        return false;
    }
    std::vector<std::uint8_t> chunk(kChunk);
    std::size_t got = 0;
    do {
        got = std::fread(chunk.data(), 1, chunk.size(), source.get());
        if (!out.write(std::span(chunk.data(), got))) {
            error = out.error();
            return false;
        }
    } while (got == chunk.size());
    if (std::ferror(source.get()) != 0) {
        error = "cannot read " + from.string() + ": read failed";
        return false;
    }
    if (!out.commit()) {
        error = out.error();
        return false;
    }
    return true;
}

} // namespace loopsmith
