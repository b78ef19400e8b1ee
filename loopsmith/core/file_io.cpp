// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/file_io.h"

#include "loopsmith/core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace loopsmith {
namespace fs = std::filesystem;
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kChunk = 1 << 16;

Status CannotRead(const fs::path& file, const std::string& reason)
{
    return Failure(ErrorCode::CannotRead, "cannot read " + file.string() + ": " + reason);
}

FileHandle OpenForReading(const fs::path& file, Status& status)
{
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        status = CannotRead(file, "it is a folder");
        return nullptr;
    }
    errno = 0;
    FileHandle handle(std::fopen(file.c_str(), "rb"));
    if (!handle) {
        status = CannotRead(file, std::generic_category().message(errno));
    }
    return handle;
}

// Reads `expected` bytes straight into place, then on until the end, since the size may change.
bool ReadAll(std::FILE* file, std::size_t expected, std::vector<std::uint8_t>& bytes)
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
    return std::ferror(file) == 0;
}

} // namespace

Status ReadWholeFileInto(const fs::path& file, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    Status status;
    FileHandle handle = OpenForReading(file, status);
    if (!handle) {
        return status;
    }
    try {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        if (ReadAll(handle.get(), ec ? 0 : static_cast<std::size_t>(size), bytes)) {
            return {};
        }
        status = CannotRead(file, "read failed");
    } catch (const std::bad_alloc&) {
        status = CannotRead(file, "not enough memory to read it");
    } catch (const std::length_error&) {
        status = CannotRead(file, "too large to read");
    }
    bytes.clear();
    return status;
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file)
{
    Result<std::vector<std::uint8_t>> result;
    static_cast<Status&>(result) = ReadWholeFileInto(file, result.value);
    return result;
}

Status WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    AtomicFile out;
    if (Status opened = out.open(file); !opened.ok()) {
        return opened;
    }
    if (!out.write(bytes)) {
        return out.lastFailure();
    }
    return out.commit();
}

Status CopyFileAtomically(const fs::path& from, const fs::path& to)
{
    Status status;
    FileHandle source = OpenForReading(from, status);
    if (!source) {
        return status;
    }
    AtomicFile out;
    if (Status opened = out.open(to); !opened.ok()) {
        return opened;
    }
    std::vector<std::uint8_t> chunk(kChunk);
    std::size_t got = 0;
    do {
        got = std::fread(chunk.data(), 1, chunk.size(), source.get());
        if (!out.write(std::span(chunk.data(), got))) {
            return out.lastFailure();
        }
    } while (got == chunk.size());
    if (std::ferror(source.get()) != 0) {
        return CannotRead(from, "read failed");
    }
    return out.commit();
}

} // namespace loopsmith
