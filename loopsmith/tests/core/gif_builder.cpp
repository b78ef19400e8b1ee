// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/tests/core/gif_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace loopsmith::test {
namespace fs = std::filesystem;
namespace {

// Builds GIF byte streams in memory for the tests and writes them to files. GifBuilder appends
// each block to one buffer in the order its methods are called and does not check that order, so a
// test can also put together a broken file. Pixels pass through LzwEncode, whose codes BitWriter
// packs into bytes, and then through SubBlocks. TempFolder keeps the files on disk, while Options
// and AsDeclared prepare the settings for Make through ChooseTransparency.
void PutWord(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Packs codes of changing width into bytes, lowest bit first as GIF's LZW wants. At most 7 bits
// wait in m_bits between calls, so even a 12-bit code needs only 19 of its 32 bits.
class BitWriter {
public:
    void put(int code, int width)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Call it once, after the last put: the waiting bits go out as a final byte padded with zeros,
    // but they are not cleared.
    Bytes finish()
    {
        if (m_count > 0) {
            m_out.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
        }
        return m_out;
    }

private:
    Bytes m_out;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

} // namespace

// Rounds up to a power of two: 5 colours give 2, because 2 << 2 = 8 is the first size that holds
// them. Up to 2 entries give 0. Tables must stay within 256 colours, as 257 would give 8, too much
// for the three size bits in a flags byte.
std::uint8_t TableSizeBits(std::size_t entries)
{
    std::uint8_t bits = 0;
    while ((std::size_t{2} << bits) < entries) {
        ++bits;
    }
    return bits;
}

Bytes TableBytes(const std::vector<Rgb>& table)
{
    Bytes out;
    // The flags byte carries the same size bits, so a reader skips exactly what is written here: 3
    // colours become 4 entries, 12 bytes. An empty table would still give two black entries, which
    // is why screen and image leave it out themselves.
    const std::size_t entries = std::size_t{2} << TableSizeBits(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb colour = i < table.size() ? table[i] : Rgb{};
        out.insert(out.end(), {colour.r, colour.g, colour.b});
    }
    return out;
}

Bytes SubBlocks(const Bytes& data)
{
    Bytes out;
    // 300 bytes become blocks of 255 and 45, 303 bytes in all with the two lengths and the
    // terminator. Empty data gives the terminator alone.
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - pos);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + length));
    }
    out.push_back(0);
    return out;
}

// Extends the run in `prefix` while the table knows it, and writes its code when the next index
// would make a new run. Indices 0, 1, 1, 0 with code size 2 give the codes 4, 0, 1, 1, 0, 5, the
// first four 3 bits wide and the last two 4 bits: bytes 44 02 05 in hex.
Bytes LzwEncode(const Bytes& indices, std::uint8_t minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int width = minCodeSize + 1;
    int next = end + 1;
    std::unordered_map<std::uint32_t, int> table;
    BitWriter bits;
    // the width grows once the next free code no longer fits, as decoders expect
    const auto emit = [&](int code) {
        bits.put(code, width);
        // This looks at `next` before the caller adds its new entry, since a decoder adds each
        // entry one code later. When `next` is 8, the code just written had 3 bits and the
        // following one gets 4. Twelve bits is GIF's limit.
        if (next >= (1 << width) && width < 12) {
            ++width;
        }
    };
    emit(clear);
    int prefix = -1;
    for (const std::uint8_t k : indices) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        // The low byte holds the index and the bits above it the prefix code, so each pair has a
        // key of its own: code 6 and index 1 make 0x601.
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | k;
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[key] = next++;
        } else {
            // The 12-bit codes are used up. The clear code must go out before the reset, because
            // the decoder still reads it at the old width.
            emit(clear);
            table.clear();
            width = minCodeSize + 1;
            next = end + 1;
        }
        prefix = k;
    }
    // The last run is still unwritten here; it is missing only when there were no indices.
    if (prefix >= 0) {
        emit(prefix);
    }
    emit(end);
    return bits.finish();
}

GifBuilder::GifBuilder(std::string_view signature) : m_bytes(signature.begin(), signature.end()) {}

GifBuilder& GifBuilder::screen(std::uint16_t width, std::uint16_t height, const std::vector<Rgb>& globalTable,
                               bool sorted)
{
    PutWord(m_bytes, width);
    PutWord(m_bytes, height);
    std::uint8_t flags = 0x70; // colour resolution 8 bits
    if (!globalTable.empty()) {
        flags =
            static_cast<std::uint8_t>(flags | 0x80 | TableSizeBits(globalTable.size()) | (sorted ? 0x08 : 0));
    }
    m_bytes.insert(m_bytes.end(), {flags, 0x00, 0x00});
    if (!globalTable.empty()) {
        const Bytes table = TableBytes(globalTable);
        m_bytes.insert(m_bytes.end(), table.begin(), table.end());
    }
    return *this;
}

GifBuilder& GifBuilder::control(std::uint8_t flags, std::uint16_t delay, std::uint8_t index)
{
    m_bytes.insert(m_bytes.end(), {0x21, 0xF9, 0x04, flags});
    PutWord(m_bytes, delay);
    m_bytes.insert(m_bytes.end(), {index, 0x00});
    return *this;
}

GifBuilder& GifBuilder::comment(std::string_view text)
{
    m_bytes.insert(m_bytes.end(), {0x21, 0xFE});
    const Bytes blocks = SubBlocks(Bytes(text.begin(), text.end()));
    m_bytes.insert(m_bytes.end(), blocks.begin(), blocks.end());
    return *this;
}

GifBuilder& GifBuilder::image(const ImageOptions& options)
{
    m_bytes.push_back(0x2C);
    PutWord(m_bytes, options.left);
    PutWord(m_bytes, options.top);
    PutWord(m_bytes, options.width);
    PutWord(m_bytes, options.height);
    std::uint8_t flags = options.interlaced ? 0x40 : 0x00;
    if (!options.localTable.empty()) {
        flags = static_cast<std::uint8_t>(flags | 0x80 | TableSizeBits(options.localTable.size()));
    }
    m_bytes.push_back(flags);
    if (!options.localTable.empty()) {
        const Bytes table = TableBytes(options.localTable);
        m_bytes.insert(m_bytes.end(), table.begin(), table.end());
    }
    m_bytes.push_back(options.minCodeSize);
    Bytes data = options.afterCodeSize.value_or(Bytes{});
    // Bytes given in afterCodeSize go in untouched, so they must bring their own block lengths and
    // terminator, or lack them on purpose.
    if (!options.afterCodeSize) {
        Bytes pixels = options.pixels;
        // Fits the pixels to the image: missing ones become index 0 and extra ones are dropped.
        // The product is taken in size_t because 65535 x 65535 would overflow int.
        pixels.resize(std::size_t{options.width} * options.height, 0);
        data = SubBlocks(LzwEncode(pixels, options.minCodeSize));
    }
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return *this;
}

GifBuilder& GifBuilder::raw(std::initializer_list<std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
}

GifBuilder& GifBuilder::raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

GifBuilder& GifBuilder::trailer()
{
    m_bytes.push_back(0x3B);
    return *this;
}

// The image keeps the default code size of 2, so pixels must be below 4 even when the table is
// larger.
Bytes PlainGif(const std::vector<Rgb>& table, std::optional<std::uint8_t> transparentIndex,
               const Bytes& pixels, std::uint16_t width, std::uint16_t height)
{
    GifBuilder gif;
    gif.screen(width, height, table);
    if (transparentIndex) {
        gif.control(0x01, 0, *transparentIndex);
    }
    ImageOptions image;
    image.width = width;
    image.height = height;
    image.pixels = pixels;
    return gif.image(image).trailer().bytes();
}

Bytes Control(std::uint8_t flags, std::uint16_t delay, std::uint8_t index)
{
    return {0x21,
            0xF9,
            0x04,
            flags,
            static_cast<std::uint8_t>(delay & 0xFF),
            static_cast<std::uint8_t>(delay >> 8),
            index,
            0x00};
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TempFolder::TempFolder()
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("loopsmith-test-" + std::to_string(seed()));
        // False means the name is already taken, and another is tried. The folder is therefore one
        // made here, which the destructor may delete with all its contents.
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a test folder");
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the test program.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path TempFolder::write(const std::string& name, const Bytes& bytes) const
{
    const fs::path file = m_path / name;
    // Lets a name carry subfolders, such as "set/1.gif".
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives empty bytes, just like an empty file.
Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MakeOptions Options(bool transparent, const char* indexText)
{
    std::optional<std::string> text;
    if (indexText != nullptr) {
        text = indexText;
    }
    // A given index text selects ChosenIndex, but only when `transparent` is true; otherwise the
    // rule is None and the text is still passed along.
    const TransparencyRule chosen = text ? TransparencyRule::ChosenIndex : TransparencyRule::EachIndex;
    MakeOptions options;
    options.transparency =
        ChooseTransparency(transparent ? chosen : TransparencyRule::None, text, "the index");
    return options;
}

MakeOptions AsDeclared()
{
    MakeOptions options;
    options.transparency = ChooseTransparency(TransparencyRule::AsDeclared, std::nullopt, "the index");
    return options;
}

} // namespace loopsmith::test
