// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and safe whole-file writes; the only places the engine touches the disk.
#include "loopsmith/core/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace loopsmith {

// Reads a whole file into the value; a CannotRead failure "cannot read <file>: <reason>" and
// an empty value when it cannot be read.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file);

// The same into `bytes`, whose storage is reused, so that reading file after file allocates
// only for the largest; on failure `bytes` is empty.
Status ReadWholeFileInto(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

// Writes to a temporary file in the target's folder and renames it over the target once every
// byte is written; on failure (CannotWrite, naming the file) the old target is untouched and no
// temporary remains.
Status WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Copies `from` over `to` the same safe way; CannotRead when `from` cannot be read.
Status CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace loopsmith
