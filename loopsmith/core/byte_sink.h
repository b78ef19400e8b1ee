// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where assembled bytes go: a growing buffer, or a file being written.
#include <cstdint>
#include <span>
#include <vector>

#include "loopsmith/core/result.h"

namespace loopsmith {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be taken; lastFailure() then says why.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Why the last write failed; a CannotWrite failure.
    virtual Status lastFailure() const { return Failure(ErrorCode::CannotWrite, "write failed"); }
};

class VectorSink final : public ByteSink {
public:
    explicit VectorSink(std::vector<std::uint8_t>& out) : m_out(out) {}
    bool write(std::span<const std::uint8_t> bytes) override
    {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
        return true;
    }

private:
    std::vector<std::uint8_t>& m_out;
};

} // namespace loopsmith
