// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/cut_image.h"

#include <algorithm>
#include <array>

#include "loopsmith/core/gif_layout.h"

namespace loopsmith {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr int kLongestCode = 12;              // bits
constexpr int kTableSize = 1 << kLongestCode; // codes 0 ... 4095
constexpr std::uint8_t kMissingCodeSize = 8;
constexpr std::size_t kLongestSubBlock = 255;

// What a GIF decoder knows while it reads LZW codes: the width of the next code, the next free
// table entry, the code before, and how many pixels each entry stands for.
class LzwDecoder {
public:
    explicit LzwDecoder(int minCodeSize) : m_clear(1 << minCodeSize), m_minCodeSize(minCodeSize)
    {
        std::fill(m_lengths.begin(), m_lengths.begin() + m_clear, 1);
        restart();
    }

    int width() const { return m_width; }
    int clear() const { return m_clear; }
    int end() const { return m_clear + 1; }
    int next() const { return m_next; }
    bool tableFull() const { return m_next >= kTableSize; }
    // The pixels a code stands for, taken now; 0 when no decoder takes it here.
    std::uint32_t lengthOf(int code) const
    {
        if (code < m_clear) {
            return 1;
        }
        if (code >= m_clear + 2 && code < m_next) {
            return m_lengths[static_cast<std::size_t>(code)];
        }
        // the entry the code itself is about to define: the string before and its first pixel
        return code == m_next && m_prev >= 0 && !tableFull() ? m_lengths[static_cast<std::size_t>(m_prev)] + 1
                                                             : 0;
    }

    // Takes a clear code, or a code of lengthOf() > 0: the table grows as a decoder's does, and
    // the code width with it once the next entry needs another bit.
    void take(int code)
    {
        if (code == m_clear) {
            restart();
            return;
        }
        if (m_prev >= 0 && !tableFull()) {
            m_lengths[static_cast<std::size_t>(m_next)] = m_lengths[static_cast<std::size_t>(m_prev)] + 1;
            ++m_next;
            if (m_next == (1 << m_width) && m_width < kLongestCode) {
                ++m_width;
            }
        }
        m_prev = code;
    }

private:
    void restart()
    {
        m_width = m_minCodeSize + 1;
        m_next = m_clear + 2;
        m_prev = -1;
    }

    int m_clear;
    int m_minCodeSize;
    int m_width = 0;
    int m_next = 0;
    int m_prev = -1;
    std::array<std::uint32_t, kTableSize> m_lengths{};
};

// A sub-block of the cut image's data, as far as the file holds it.
struct SubBlock {
    std::size_t lengthAt = 0;   // its length byte
    std::size_t present = 0;    // data bytes the file holds, after the length byte
    std::uint64_t streamAt = 0; // where its data starts in the image's whole data stream
};

std::vector<SubBlock> SubBlocksFrom(Bytes bytes, std::size_t pos)
{
    std::vector<SubBlock> blocks;
    std::uint64_t stream = 0;
    while (pos < bytes.size() && bytes[pos] != 0) {
        const std::size_t present = std::min<std::size_t>(bytes[pos], bytes.size() - pos - 1);
        blocks.push_back({pos, present, stream});
        stream += present;
        pos += std::size_t{bytes[pos]} + 1;
    }
    return blocks;
}

// Reads the image's data stream bit by bit, lowest bit first, across its sub-blocks.
class BitReader {
public:
    BitReader(Bytes bytes, const std::vector<SubBlock>& blocks) : m_bytes(bytes), m_blocks(blocks) {}

    // The next `width` bits as a code; false when the data ends first.
    bool read(int width, int& code)
    {
        while (m_count < width) {
            if (m_block >= m_blocks.size()) {
                return false;
            }
            const SubBlock& block = m_blocks[m_block];
            if (m_offset == block.present) {
                ++m_block;
                m_offset = 0;
                continue;
            }
            m_bits |= std::uint32_t{m_bytes[block.lengthAt + 1 + m_offset]} << m_count;
            m_count += 8;
            ++m_offset;
        }
        code = static_cast<int>(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_count -= width;
        return true;
    }

private:
    Bytes m_bytes;
    const std::vector<SubBlock>& m_blocks;
    std::size_t m_block = 0;
    std::size_t m_offset = 0;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

// Writes codes lowest bit first after the bits kept of the file's own data.
class BitWriter {
public:
    std::vector<std::uint8_t> bytes;

    void bits(std::uint32_t value, int count)
    {
        m_bits |= value << m_count;
        m_count += count;
        while (m_count >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void finish()
    {
        if (m_count > 0) {
            bytes.push_back(static_cast<std::uint8_t>(m_bits & 0xFF));
        }
        m_bits = 0;
        m_count = 0;
    }

private:
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

// Writes `code` as wide as the decoder reads it now, and lets the decoder take it.
void Emit(LzwDecoder& decoder, BitWriter& out, int code)
{
    out.bits(static_cast<std::uint32_t>(code), decoder.width());
    decoder.take(code);
}

// Codes for `missing` pixels of index 0, after a clear code: 0, then each entry the one before
// and a 0 more, so that k codes stand for about k * k / 2 pixels; a shorter run for the last
// ones; a clear code whenever the table is full. Then the end-of-information code.
void EmitZeros(LzwDecoder& decoder, BitWriter& out, std::uint64_t missing)
{
    bool started = false;
    std::uint32_t run = 0; // pixels the last code stood for
    while (missing > 0) {
        if (!started || decoder.tableFull()) {
            Emit(decoder, out, decoder.clear());
            Emit(decoder, out, 0);
            started = true;
            run = 1;
        } else if (run + 1 <= missing) {
            ++run;
            Emit(decoder, out, decoder.next()); // one more zero than the code before
        } else {
            // entry clear + k stands for k zeros since the last clear code, for k from 2
            const auto rest = static_cast<int>(missing);
            run = static_cast<std::uint32_t>(rest);
            Emit(decoder, out, rest == 1 ? 0 : decoder.clear() + rest);
        }
        missing -= run;
    }
    Emit(decoder, out, decoder.end());
    out.finish();
}

// `data` cut into sub-blocks of at most 255 bytes, then the terminator.
std::vector<std::uint8_t> InSubBlocks(std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> blocks;
    blocks.reserve(data.size() + data.size() / kLongestSubBlock + 2);
    for (std::size_t at = 0; at < data.size(); at += kLongestSubBlock) {
        const std::size_t length = std::min(kLongestSubBlock, data.size() - at);
        blocks.push_back(static_cast<std::uint8_t>(length));
        blocks.insert(blocks.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    blocks.push_back(0x00);
    return blocks;
}

// The old mending for data no decoder can read: zeros for the rest of the cut sub-block, then
// the terminator.
ImageCompletion ZeroFilled(Bytes bytes, const std::vector<SubBlock>& blocks)
{
    ImageCompletion done{bytes.size(), {0x00}};
    if (!blocks.empty()) {
        const SubBlock& last = blocks.back();
        const std::size_t declared = bytes[last.lengthAt];
        done.closing.assign(declared - last.present + 1, 0x00);
    }
    return done;
}

std::uint64_t PixelsOf(Bytes bytes, std::size_t pos)
{
    const auto word = [&](std::size_t at) {
        return std::uint64_t{bytes[at]} | (std::uint64_t{bytes[at + 1]} << 8);
    };
    return word(pos + 5) * word(pos + 7);
}

} // namespace

ImageCompletion CompleteCutImage(Bytes bytes, std::size_t pos)
{
    const std::size_t codeSizeAt = pos + kDescriptorSize + ColorTableBytes(bytes[pos + kDescriptorSize - 1]);
    const std::uint64_t pixels = PixelsOf(bytes, pos);
    if (codeSizeAt >= bytes.size()) {
        LzwDecoder decoder(kMissingCodeSize);
        BitWriter out;
        EmitZeros(decoder, out, pixels);
        ImageCompletion done{bytes.size(), {kMissingCodeSize}};
        const std::vector<std::uint8_t> blocks = InSubBlocks(out.bytes);
        done.closing.insert(done.closing.end(), blocks.begin(), blocks.end());
        return done;
    }
    const std::vector<SubBlock> blocks = SubBlocksFrom(bytes, codeSizeAt + 1);
    const int minCodeSize = bytes[codeSizeAt];
    if (minCodeSize < 2 || minCodeSize > 8) {
        return ZeroFilled(bytes, blocks);
    }
    // the codes a decoder takes, up to the last whole one
    LzwDecoder decoder(minCodeSize);
    BitReader reader(bytes, blocks);
    std::uint64_t kept = 0; // bits
    std::uint64_t shown = 0;
    for (int code = 0;;) {
        const int width = decoder.width();
        if (!reader.read(width, code) || code == decoder.end()) {
            break;
        }
        const std::uint32_t length = code == decoder.clear() ? 0 : decoder.lengthOf(code);
        if (code != decoder.clear() && length == 0) {
            break;
        }
        decoder.take(code);
        shown += length;
        kept += static_cast<std::uint64_t>(width);
    }
    // the sub-block that holds the first byte not kept whole is written again, from its start
    const std::uint64_t keptByte = kept / 8;
    std::size_t from = 0;
    while (from < blocks.size() && blocks[from].streamAt + blocks[from].present <= keptByte) {
        ++from;
    }
    if (from == blocks.size() && !blocks.empty() && blocks.back().present < bytes[blocks.back().lengthAt]) {
        from = blocks.size() - 1; // the cut sub-block's length byte says more than it holds
    }
    ImageCompletion done;
    done.keptEnd = from < blocks.size() ? blocks[from].lengthAt : bytes.size();
    BitWriter out;
    if (from < blocks.size()) {
        // the whole bytes kept of that sub-block, then the low bits of the next that belong to
        // the last code kept
        const SubBlock& block = blocks[from];
        const std::size_t whole = static_cast<std::size_t>(keptByte - block.streamAt);
        for (std::size_t at = 0; at < whole; ++at) {
            out.bits(bytes[block.lengthAt + 1 + at], 8);
        }
        if (const int partial = static_cast<int>(kept % 8); partial > 0) {
            out.bits(bytes[block.lengthAt + 1 + whole] & ((1u << partial) - 1), partial);
        }
    }
    if (shown < pixels) {
        EmitZeros(decoder, out, pixels - shown);
    } else {
        Emit(decoder, out, decoder.end());
        out.finish();
    }
    done.closing = InSubBlocks(out.bytes);
    return done;
}

} // namespace loopsmith
