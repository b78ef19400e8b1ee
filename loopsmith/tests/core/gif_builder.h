// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small GIF files built byte by byte for the tests, and a folder that cleans up after itself.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loopsmith/core/make.h"

namespace loopsmith::test {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ImageOptions {
    std::uint16_t left = 0, top = 0, width = 2, height = 2;
    std::vector<Rgb> localTable; // none when empty
    bool interlaced = false;
    Bytes pixels;                       // colour indices, row by row; zeros when empty
    std::optional<Bytes> afterCodeSize; // exact bytes after the LZW code size, instead of encoding `pixels`
    std::uint8_t minCodeSize = 2;
};

class GifBuilder {
public:
    explicit GifBuilder(std::string_view signature = "GIF89a");
    // Logical screen descriptor and global table (none when empty); `sorted` sets the sort flag.
    GifBuilder& screen(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& globalTable,
                       bool sorted = false);
    GifBuilder& control(std::uint8_t flags, std::uint16_t delay, std::uint8_t index);
    GifBuilder& comment(std::string_view text);
    GifBuilder& image(const ImageOptions& options);
    GifBuilder& raw(std::initializer_list<std::uint8_t> bytes);
    GifBuilder& raw(const Bytes& bytes);
    GifBuilder& trailer();
    const Bytes& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

// Size bits of a colour table holding `entries` colours (2, 4, ... 256).
std::uint8_t TableSizeBits(std::size_t entries);
// The table padded with black to its full power-of-two size.
Bytes TableBytes(const std::vector<Rgb>& table);
// Data split into sub-blocks of at most 255 bytes, with the zero-length terminator.
Bytes SubBlocks(const Bytes& data);
// GIF's variable-length LZW of colour indices below 2^minCodeSize.
Bytes LzwEncode(const Bytes& indices, std::uint8_t minCodeSize);

// A plain single-image GIF: screen, global table, optional control extension, image, trailer.
Bytes PlainGif(const std::vector<Rgb>& table, std::optional<std::uint8_t> transparentIndex,
               const Bytes& pixels = {0, 1, 1, 0}, std::uint16_t width = 2, std::uint16_t height = 2);

Bytes Concat(std::initializer_list<Bytes> parts);

// The 8-byte graphic control block a frame should get, spelt out byte by byte: flags, the delay
// (low byte first) and the transparent index.
Bytes Control(std::uint8_t flags, std::uint16_t delay, std::uint8_t index);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const;
    // File names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_path;
};

Bytes ReadBytes(const std::filesystem::path& file);

// Make's options, built field by field: brace-initialised optionals in case tables trip
// GCC 12's maybe-uninitialized warning.
MakeOptions Options(bool transparent, const char* indexText = nullptr);
// The command line's default: each frame as its own file declares.
MakeOptions AsDeclared();

} // namespace loopsmith::test
