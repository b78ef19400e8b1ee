#pragma once
// Whole-file reads and safe whole-file writes; the only places the engine touches the disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace loopsmith {

// Reads a whole file; nothing and a message in `error` when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error);

// The same into `bytes`, whose storage is reused, so that reading file after file allocates
// only for the largest; false and a message in `error` when the file cannot be read.
bool ReadWholeFileInto(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                       std::string& error);

// Writes to a temporary file in the target's folder and renames it over the target once every
// byte is written; on failure the old target is untouched, no temporary remains, `error` says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

// Copies `from` over `to` the same safe way.
bool CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error);

} // namespace loopsmith
