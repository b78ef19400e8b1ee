// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/recorded_output.h"

#include <algorithm>
#include <functional>

namespace loopsmith {
namespace {

// Whether `part` lies wholly inside `whole` (comparing addresses of unrelated buffers too).
bool LiesIn(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole)
{
    // The built-in <= on pointers into different buffers has no specified result; std::less_equal
    // gives a total order.
    const std::less_equal<const std::uint8_t*> notAfter;
    return !whole.empty() && notAfter(whole.data(), part.data()) &&
           notAfter(part.data() + part.size(), whole.data() + whole.size());
}

} // namespace

void RecordedOutput::beginRow(std::size_t row, std::span<const std::uint8_t> file)
{
    m_row = row;
    // Only the span is kept, so the buffer must stay alive and unchanged while this row is being
    // written.
    m_file = file;
}

void RecordedOutput::rewriteRow(std::size_t row)
{
    m_file = {};
    m_pieces.push_back({PieceKind::Rewrite, row, 0, 0});
    // m_written does not advance for a rewritten row, so the next piece gets the same start.
    m_starts.push_back(m_written);
}

bool RecordedOutput::write(std::span<const std::uint8_t> bytes)
{
    // An empty write would otherwise leave a piece of length 0.
    if (bytes.empty()) {
        return true;
    }
    if (LiesIn(bytes, m_file)) {
        add({PieceKind::FileRun, m_row, static_cast<std::size_t>(bytes.data() - m_file.data()),
             bytes.size()});
    } else {
        // The piece is added before the bytes are appended, while m_kept.size() is still their
        // offset; m_written likewise grows only after add() has noted it as the start.
        add({PieceKind::Kept, m_row, m_kept.size(), bytes.size()});
        m_kept.insert(m_kept.end(), bytes.begin(), bytes.end());
    }
    m_written += bytes.size();
    return true;
}

void RecordedOutput::add(const Piece& piece)
{
    if (!m_pieces.empty()) {
        Piece& last = m_pieces.back();
        // Kept pieces of one row at offset 0, length 13, and offset 13, length 19, become one of
        // length 32. m_starts gets no entry then, which keeps it parallel to m_pieces.
        if (last.kind == piece.kind && last.kind != PieceKind::Rewrite && last.row == piece.row &&
            last.offset + last.length == piece.offset) {
            last.length += piece.length;
            return;
        }
    }
    m_pieces.push_back(piece);
    m_starts.push_back(m_written);
}

bool RecordedOutput::patch(std::size_t offset, std::span<const std::uint8_t> bytes)
{
    // Finds the first piece starting beyond the offset, so the one before it holds the offset:
    // with starts 0, 32 and 832, offset 40 gives index 1 and within 8.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    if (after == m_starts.begin()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(after - m_starts.begin()) - 1;
    const Piece& piece = m_pieces[index];
    const std::size_t within = offset - m_starts[index];
    const auto rewrites = [](const Piece& earlier) { return earlier.kind == PieceKind::Rewrite; };
    if (piece.kind != PieceKind::Kept || within + bytes.size() > piece.length ||
        std::any_of(m_pieces.begin(), m_pieces.begin() + static_cast<std::ptrdiff_t>(index), rewrites)) {
        return false; // the bytes of a rewritten row are not known yet, nor where later ones go
    }
    std::copy(bytes.begin(), bytes.end(),
              m_kept.begin() + static_cast<std::ptrdiff_t>(piece.offset + within));
    return true;
}

std::span<const std::uint8_t> RecordedOutput::bytesOf(const Piece& piece) const
{
    return std::span(m_kept).subspan(piece.offset, piece.length);
}

} // namespace loopsmith
