// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A later frame whose global colour table differs from the first frame's would be shown in the
// first frame's colours. Its images without a local table are given its own global table as
// their local table; the compressed data is not touched.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "loopsmith/core/byte_sink.h"

namespace loopsmith {

struct GlobalTable {
    std::uint8_t screenFlags = 0;        // packed byte of the logical screen descriptor
    std::span<const std::uint8_t> table; // empty when the flags announce none
};

// Presence, size and bytes all equal; two files without a table have the same (no) table.
bool SameGlobalTable(const GlobalTable& a, const GlobalTable& b);

// The image descriptor flags for an image that takes `global` as its local table: local-table
// flag, the global table's size bits and sort flag; interlace and reserved bits kept.
std::uint8_t LocalTableFlags(std::uint8_t imageFlags, std::uint8_t screenFlags);

// Size bits of the smallest colour table, at least as large as the one `flags` announce, that
// holds colour index `background`: decoders look the background colour up in the table of
// every frame they restore to the background, and some fail when it lies beyond that table.
std::uint8_t SizeBitsHolding(std::uint8_t flags, std::uint8_t background);

// Writes `body` with `global` inserted after every image descriptor (at `imageOffsets`, relative
// to the body) that has no local table; with no global table such images stay as they are.
// When `background` is given, every local table, inserted or the image's own, too small to hold
// that index is padded with black entries to the size SizeBitsHolding gives and its size bits
// raised to match; the image's colour indices and compressed data are not touched. False when
// the sink fails.
bool WriteBodyWithOwnTable(std::span<const std::uint8_t> body, std::span<const std::size_t> imageOffsets,
                           const GlobalTable& global, std::optional<std::uint8_t> background, ByteSink& sink);

} // namespace loopsmith
