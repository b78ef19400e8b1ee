// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output assembled in full before any of it is written, without holding the frames' bytes:
// bytes that lie in a frame file's own buffer are noted as where they lie in that file, to be
// copied from the file when the output is written; other bytes (the control blocks, the head, a
// file that cannot be read again) are kept.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "loopsmith/core/byte_sink.h"

namespace loopsmith {

class RecordedOutput final : public ByteSink {
public:
    enum class PieceKind {
        Kept,    // bytes kept here: bytesOf() gives them
        FileRun, // `length` bytes of row `row`'s file from `offset` on
        Rewrite  // row `row` is to be read and written again from its file
    };
    struct Piece {
        PieceKind kind = PieceKind::Kept;
        std::size_t row = 0;
        std::size_t offset = 0; // into the kept bytes, or into the row's file
        std::size_t length = 0;
    };

    // Bytes written from now on that lie inside `file`, which holds row `row`'s file exactly as
    // the disk does, are noted as runs of that file; an empty `file` keeps every byte.
    void beginRow(std::size_t row, std::span<const std::uint8_t> file);
    // Row `row`'s frame is written when the output is, from its file read again.
    void rewriteRow(std::size_t row);
    // Always true.
    bool write(std::span<const std::uint8_t> bytes) override;
    // Writes `bytes` over those written at `offset`; false, changing nothing, unless they all lie
    // in one run of kept bytes (the head, say) with no rewritten row before it.
    bool patch(std::size_t offset, std::span<const std::uint8_t> bytes);

    // In output order, neighbours of one kind merged where they join.
    const std::vector<Piece>& pieces() const { return m_pieces; }
    // The bytes of a Kept piece.
    std::span<const std::uint8_t> bytesOf(const Piece& piece) const;

private:
    void add(const Piece& piece);

    std::vector<Piece> m_pieces;
    std::vector<std::uint8_t> m_kept;
    std::vector<std::size_t> m_starts; // where each piece begins in the output, by piece
    std::size_t m_written = 0;         // output bytes so far, rewritten rows not counted
    std::size_t m_row = 0;
    std::span<const std::uint8_t> m_file;
};

} // namespace loopsmith
