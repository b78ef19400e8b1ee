// SPDX-License-Identifier: GPL-3.0-or-later
// loopsmith_lzw_bench SET_FOLDER...: the LZW encoder alone on the frames of each folder's f*.gif.
// Each frame is composited on the one before, cropped to what changed and given indices in its own
// colour table, an unchanged pixel either transparent or its colour, as the optimiser asks; then
// every parse encodes the frames. Prints per folder and parse the bytes and the milliseconds (the
// median of RUNS runs, default 5), beside a plain greedy encode without the choice. WIDEST set
// tries every reset policy of the widest search, else two; ONLY=name measures one row alone.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "loopsmith/encode/lzw_encoder.h"

namespace {

using namespace loopsmith;

struct Image {
    std::vector<std::uint8_t> first, second;
    int codeSize = 2;
};

using Canvas = std::vector<std::uint32_t>; // 0: nothing drawn yet, else 0xff000000 | rgb

// Draws the file's first image on `canvas` (screen sized); false when giflib cannot read it.
bool DrawFile(const std::filesystem::path& file, Canvas& canvas, int& width, int& height)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) {
        return false;
    }
    const bool read = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (read) {
        if (canvas.empty()) {
            width = gif->SWidth;
            height = gif->SHeight;
            canvas.assign(static_cast<std::size_t>(width) * height, 0);
        }
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &control);
        const GifImageDesc& desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
                const int cx = desc.Left + x, cy = desc.Top + y;
                if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount ||
                    cx >= width || cy >= height) {
                    continue;
                }
                const GifColorType c = map->Colors[index];
                canvas[static_cast<std::size_t>(cy) * width + cx] =
                    0xff000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return read;
}

// The changed box of `now` against `before` (everything for the first frame), its pixels as indices.
Image ImageOf(const Canvas& before, const Canvas& now, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (before.empty() || before[i] != now[i]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        left = top = right = bottom = 0;
    }
    std::map<std::uint32_t, int> table;
    bool anyUnchanged = false;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            table.emplace(now[i], static_cast<int>(table.size()));
            anyUnchanged = anyUnchanged || (!before.empty() && before[i] == now[i]);
        }
    }
    // a transparent entry after the colours, where one is free
    const int transparent = anyUnchanged && table.size() < 256 ? static_cast<int>(table.size()) : -1;
    Image image;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const auto drawn = static_cast<std::uint8_t>(table[now[i]]);
            const bool same = transparent >= 0 && before[i] == now[i];
            image.first.push_back(same ? static_cast<std::uint8_t>(transparent) : drawn);
            image.second.push_back(drawn);
        }
    }
    const int entries = static_cast<int>(table.size()) + (transparent >= 0 ? 1 : 0);
    while ((1 << image.codeSize) < entries) {
        ++image.codeSize;
    }
    return image;
}

std::vector<Image> ImagesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("f") && name.ends_with(".gif")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Image> images;
    Canvas before, now;
    int width = 0, height = 0;
    for (const auto& file : files) {
        if (!DrawFile(file, now, width, height)) {
            std::cerr << "loopsmith_lzw_bench: cannot read " << file << "\n";
            continue;
        }
        images.push_back(ImageOf(before, now, width, height));
        before = now;
    }
    return images;
}

struct Figure {
    std::size_t bytes = 0;
    double ms = 0;
};

// The reset policies tried: a kept full table and one cleared when full, or with WIDEST set as
// many as the widest search tries.
std::vector<ResetPolicy> Policies()
{
    std::vector<ResetPolicy> policies = {ResetPolicy{}, ResetPolicy{0, 0, 4096}};
    if (std::getenv("WIDEST") != nullptr) {
        for (const double worsen : {1.05, 1.15, 1.3, 1.6}) {
            for (const int window : {1024, 4096, 16384}) {
                policies.push_back({0, worsen, window});
            }
        }
        for (const int clearAt : {512, 1024, 2048, 3072}) {
            policies.push_back({clearAt, 0, 4096});
        }
    }
    return policies;
}

// Every image encoded with `parse`, the smallest of the policies' encodings.
Figure Measure(const std::vector<Image>& images, LzwParse parse, bool choices, int runs)
{
    LzwEncoder encoder;
    std::vector<double> times;
    std::size_t bytes = 0;
    const std::vector<ResetPolicy> policies = Policies();
    for (int run = 0; run < runs; ++run) {
        bytes = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const Image& image : images) {
            const LzwPixels pixels{choices ? image.first : image.second, image.second};
            std::size_t best = SIZE_MAX;
            for (const ResetPolicy& policy : policies) {
                best = std::min(best, encoder.encode(pixels, image.codeSize, policy, parse).size());
                if (!encoder.filled()) {
                    break;
                }
            }
            bytes += best;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {bytes, times[times.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: loopsmith_lzw_bench SET_FOLDER...\n";
        return 2;
    }
    const char* runsText = std::getenv("RUNS");
    const int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 5);
    struct Row {
        const char* name;
        LzwParse parse;
        bool choices;
    };
    const std::vector<Row> all = {
        {"plain", LzwParse::Greedy, false},     {"greedy", LzwParse::Greedy, true},
        {"flexible", LzwParse::Flexible, true}, {"deep", LzwParse::Deep, true},
        {"deeper", LzwParse::Deeper, true},     {"played", LzwParse::Played, true},
        {"beam", LzwParse::Beam, true},         {"widebeam", LzwParse::WideBeam, true}};
    // ONLY=name measures that row alone, for a profile
    const char* only = std::getenv("ONLY");
    std::vector<Row> chosen;
    for (const Row& row : all) {
        if (only == nullptr || std::string(only) == row.name) {
            chosen.push_back(row);
        }
    }
    const std::vector<Row>& rows = chosen;
    std::cout << std::left << std::setw(20) << "set";
    for (const Row& row : rows) {
        std::cout << std::right << std::setw(18) << (std::string(row.name) + " B/ms");
    }
    std::cout << "\n" << std::fixed << std::setprecision(2);
    for (int a = 1; a < argc; ++a) {
        const std::vector<Image> images = ImagesOf(argv[a]);
        std::cout << std::left << std::setw(20) << std::filesystem::path(argv[a]).filename().string();
        for (const Row& row : rows) {
            const Figure figure = Measure(images, row.parse, row.choices, runs);
            std::cout << std::right << std::setw(10) << figure.bytes << std::setw(8) << figure.ms;
        }
        std::cout << "\n";
    }
    return 0;
}
