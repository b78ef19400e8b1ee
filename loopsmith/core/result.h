// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one result type of the Loopsmith engine: a code, a message naming the file and the cause,
// and the warnings a caller shows; `Result<T>` adds the value a success gives.
#include <string>
#include <utility>
#include <vector>

namespace loopsmith {

// NotGif: no "GIF" signature. Truncated: the file ends inside its header, global table, an
// extension before the image, or the first image's descriptor or local table. NoImage: the
// trailer, the end, or a byte that starts no block comes before any image. BadFrameList: a frame
// list file that does not hold what its format says, or a list that cannot be written as one.
enum class ErrorCode {
    None,
    CannotRead,
    NotGif,
    Truncated,
    NoImage,
    CannotWrite,
    TooFewFrames,
    BadDelay,
    BadIndex,
    BadArguments,
    BadFrameList
};

// A short English text for the code, e.g. "not a GIF file".
std::string describe(ErrorCode code);

struct Status {
    ErrorCode code = ErrorCode::None;
    std::string message;               // on failure, names the file (or frame) and the cause
    std::vector<std::string> warnings; // what went wrong without stopping the work

    bool ok() const { return code == ErrorCode::None; }
};

// The value is default-constructed (empty) whenever the status is a failure.
template <typename T>
struct Result : Status {
    T value{};
};

// A failure with `code` and `message`.
inline Status Failure(ErrorCode code, std::string message)
{
    return {code, std::move(message), {}};
}

// The same failure carried by a result of another type.
template <typename T>
Result<T> FailureOf(Status status)
{
    Result<T> result;
    static_cast<Status&>(result) = std::move(status);
    return result;
}

} // namespace loopsmith
