// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <vector>

#include "loopsmith/core/result.h"
#include "loopsmith/encode/composites.h"

namespace loopsmith {

// Where composited frames go: kept in a Composites, or compared with one as they come, so that
// a check holds no more than two frames.
class FrameSink {
public:
    explicit FrameSink(Composites& store) : m_store(&store) {}
    explicit FrameSink(const Composites& expected) : m_expected(&expected) {}

    // Keeps `frame`, or compares it with the next expected one. Fails (CannotRead) when the kept
    // frames would pass kMostCompositePixels.
    Status take(Composite frame);
    // For a check: every expected frame came, and no other.
    bool same() const { return m_same && m_count == m_expected->frames.size(); }

private:
    Composites* m_store = nullptr;
    const Composites* m_expected = nullptr;
    std::size_t m_count = 0;
    bool m_same = true;
};

} // namespace loopsmith
