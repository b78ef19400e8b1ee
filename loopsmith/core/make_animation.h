#pragma once
// Make: joins single-image GIF files into one looping animated GIF, byte for byte.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace loopsmith {

struct FrameEntry {
    std::string path;      // full path, UTF-8
    std::string delayText; // hundredths of a second, read as its leading-number value
};

struct MakeOptions {
    bool transparent = true;              // "透過色"
    std::optional<std::string> indexText; // "特定色" with this text; nothing: each file's own index
};

struct MakeResult {
    bool ok = false;
    int failedRow = -1;  // row (from 0) of the frame that failed, -1 when the failure is not a frame's
    std::string message; // names the frame (counted from 1), its path and the cause on failure
    std::vector<std::string> warnings; // frames whose file ends inside a block, copied to its end
};

// The 8-byte graphic control extension of one frame: disposal 2 and the transparency flag
// when transparency is on, else 0 in the flags and index bytes.
std::array<std::uint8_t, 8> MakeControlBlock(std::int16_t delay, std::uint8_t index, bool transparent);

// The 19-byte NETSCAPE2.0 block that makes the animation loop for ever.
const std::array<std::uint8_t, 19>& LoopingBlock();

// Builds the whole animation in memory (fewer than 2 frames is a failure).
MakeResult BuildAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                          std::vector<std::uint8_t>& out);

// Writes the animation to `output` through a temporary file in the same folder that is renamed
// over the target only when complete; on failure an earlier file is untouched and nothing remains.
MakeResult MakeAnimation(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output);

} // namespace loopsmith
