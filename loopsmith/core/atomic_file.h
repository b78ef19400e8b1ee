#pragma once
// A file written under a temporary name in its target's folder and renamed over the target
// only when every byte is in; until then, and whenever anything fails, the target is untouched.
#include "loopsmith/core/byte_sink.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace loopsmith {

class AtomicFile final : public ByteSink {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile() override;

    // Creates the temporary file beside `target`; a CannotWrite failure naming it when it cannot.
    Status open(const std::filesystem::path& target);
    // False when the bytes could not be written; lastFailure() says why and the temporary file is gone.
    bool write(std::span<const std::uint8_t> bytes) override;
    // Closes the temporary file and renames it over the target; a CannotWrite failure when either fails.
    Status commit();
    // Closes and removes the temporary file.
    void discard();

    // Why the last open(), write() or commit() failed; "not open" when no file was opened.
    Status lastFailure() const override;
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

private:
    Status fail(const std::string& what, int code);

    std::FILE* m_file = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::string m_error;
};

} // namespace loopsmith
