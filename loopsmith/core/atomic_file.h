#pragma once
// A file written under a temporary name in its target's folder and renamed over the target
// only when every byte is in; until then, and whenever anything fails, the target is untouched.
#include "byte_sink.h"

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

    // Creates the temporary file beside `target`; false and a message in error() on failure.
    bool open(const std::filesystem::path& target);
    bool write(std::span<const std::uint8_t> bytes) override;
    // Closes the temporary file and renames it over the target.
    bool commit();
    // Closes and removes the temporary file.
    void discard();

    const std::string& error() const { return m_error; }
    std::string failure() const override { return m_error; }
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

private:
    bool fail(const std::string& what, int code);

    std::FILE* m_file = nullptr;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::string m_error;
};

} // namespace loopsmith
