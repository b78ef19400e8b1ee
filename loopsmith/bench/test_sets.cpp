// SPDX-License-Identifier: GPL-3.0-or-later
// loopsmith_test_sets FOLDER: writes the benchmark's sets built as the tests build their GIF files
// (byte by byte, with the tests' own LZW encoder), one folder each with frames f000.gif ... and
// the delay in hundredths in "delay": frames of different sizes and places with local tables,
// declared transparency, inputs whose own images dispose of themselves, and 256-colour frames with
// and without a transparent index. The inputs are larger than the tests' so that sizes tell.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "loopsmith/tests/core/gif_builder.h"

namespace {

using loopsmith::test::Bytes;
using loopsmith::test::GifBuilder;
using loopsmith::test::ImageOptions;
using loopsmith::test::Rgb;
namespace fs = std::filesystem;

std::vector<Rgb> Ramp(int count, std::uint8_t salt)
{
    std::vector<Rgb> table(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 255 / (count - 1)), salt,
                                              static_cast<std::uint8_t>(255 - i * 255 / (count - 1))};
    }
    return table;
}

std::uint8_t CodeSize(int colors)
{
    std::uint8_t bits = 2;
    while ((1 << bits) < colors) {
        ++bits;
    }
    return bits;
}

// Horizontal bands of `colors` values, shifted by `phase`, with a little noise from `seed`.
Bytes Bands(int width, int height, int colors, int phase, unsigned seed, int noisePercent)
{
    std::mt19937 random(seed);
    Bytes pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int value = ((x + y + phase) / 4) % colors;
            if (static_cast<int>(random() % 100) < noisePercent) {
                value = static_cast<int>(random() % static_cast<unsigned>(colors));
            }
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(value);
        }
    }
    return pixels;
}

struct Image {
    std::uint16_t left = 0, top = 0, width = 0, height = 0;
    Bytes pixels;
    std::vector<Rgb> local;
    int colors = 16;
};

Bytes Gif(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& global, const Image& image,
          std::optional<std::uint8_t> transparent)
{
    ImageOptions options;
    options.left = image.left;
    options.top = image.top;
    options.width = image.width;
    options.height = image.height;
    options.pixels = image.pixels;
    options.localTable = image.local;
    options.minCodeSize = CodeSize(image.colors);
    GifBuilder gif;
    gif.screen(width, height, global);
    if (transparent) {
        gif.control(0x01, 0, *transparent);
    }
    return gif.image(options).trailer().bytes();
}

class SetWriter {
public:
    SetWriter(const fs::path& folder, const std::string& name, int delay) : m_folder(folder / name)
    {
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "delay") << delay << "\n";
    }
    void frame(const Bytes& bytes)
    {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d.gif", m_count++);
        std::ofstream out(m_folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path m_folder;
    int m_count = 0;
};

// Frames of different sizes and places, some beyond the first screen, half with local tables.
void PlacedFrames(const fs::path& folder)
{
    SetWriter set(folder, "tests-placed", 8);
    const std::vector<Rgb> warm = Ramp(16, 40);
    const std::vector<Rgb> cool = Ramp(16, 200);
    for (int k = 0; k < 10; ++k) {
        Image image;
        image.left = static_cast<std::uint16_t>(k * 4);
        image.top = static_cast<std::uint16_t>(k * 3);
        image.width = static_cast<std::uint16_t>(40 + k * 2);
        image.height = static_cast<std::uint16_t>(30 + k);
        image.pixels = Bands(image.width, image.height, 16, k, static_cast<unsigned>(k), 3);
        image.local = k % 2 == 1 ? cool : std::vector<Rgb>{};
        set.frame(Gif(64, 48, warm, image, std::nullopt));
    }
}

// Frames of one table, each declaring its own transparent index over a moving pattern.
void TransparentFrames(const fs::path& folder)
{
    SetWriter set(folder, "tests-transparent", 6);
    const std::vector<Rgb> table = Ramp(8, 90);
    for (int k = 0; k < 12; ++k) {
        Image image;
        image.width = 64;
        image.height = 64;
        image.colors = 8;
        image.pixels = Bands(64, 64, 8, k * 2, static_cast<unsigned>(100 + k), 1);
        set.frame(Gif(64, 64, table, image, static_cast<std::uint8_t>(k % 8)));
    }
}

// Inputs whose own later images dispose of themselves with 2 and 3 over a fixed background.
void DisposingInputs(const fs::path& folder)
{
    SetWriter set(folder, "tests-disposal", 5);
    const std::vector<Rgb> table = Ramp(16, 10);
    for (int k = 0; k < 8; ++k) {
        ImageOptions base;
        base.width = 48;
        base.height = 48;
        base.minCodeSize = 4;
        base.pixels = Bands(48, 48, 16, 0, 7, 2);
        ImageOptions spot;
        spot.left = static_cast<std::uint16_t>(4 + k * 4);
        spot.top = 10;
        spot.width = 8;
        spot.height = 8;
        spot.minCodeSize = 4;
        spot.pixels = Bytes(64, static_cast<std::uint8_t>(k % 2 == 0 ? 15 : 3));
        ImageOptions after;
        after.top = static_cast<std::uint16_t>(30 + k % 4);
        after.width = 48;
        after.height = 4;
        after.minCodeSize = 4;
        after.pixels = Bands(48, 4, 16, k, 9, 0);
        const std::uint8_t disposal = k % 2 == 0 ? 2 : 3;
        set.frame(GifBuilder()
                      .screen(48, 48, table)
                      .control(0x00, 5, 0)
                      .image(base)
                      .control(static_cast<std::uint8_t>(disposal << 2 | 1), 5, 0)
                      .image(spot)
                      .control(0x01, 5, 0)
                      .image(after)
                      .trailer()
                      .bytes());
    }
}

// 256-colour frames of noise over bands, every other one with a transparent index.
void WideFrames(const fs::path& folder)
{
    SetWriter set(folder, "tests-wide", 10);
    for (int k = 0; k < 6; ++k) {
        Image image;
        image.width = 48;
        image.height = 48;
        image.colors = 256;
        image.pixels = Bands(48, 48, 256, k * 3, static_cast<unsigned>(200 + k), 10);
        const std::optional<std::uint8_t> transparent =
            k % 2 == 1 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(k * 40)) : std::nullopt;
        set.frame(Gif(48, 48, Ramp(256, static_cast<std::uint8_t>(k % 3)), image, transparent));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: loopsmith_test_sets FOLDER\n";
        return 2;
    }
    const fs::path folder = argv[1];
    PlacedFrames(folder);
    TransparentFrames(folder);
    DisposingInputs(folder);
    WideFrames(folder);
    return 0;
}
