// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/result.h"

namespace loopsmith {

// Turns an error code into a fixed text through a switch without a default case, so a compiler
// that checks enum switches can report a code that has no text here.
std::string describe(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None: return "no error";
    case ErrorCode::CannotRead: return "cannot read the file";
    case ErrorCode::NotGif: return "not a GIF file";
    case ErrorCode::Truncated: return "truncated";
    case ErrorCode::NoImage: return "no image in the file";
    case ErrorCode::CannotWrite: return "cannot write the file";
    case ErrorCode::TooFewFrames: return "two or more frames are needed";
    case ErrorCode::BadDelay: return "delay outside 0 to 32767";
    case ErrorCode::BadIndex: return "colour index outside 0 to 255";
    case ErrorCode::BadArguments: return "wrong command line";
    case ErrorCode::BadFrameList: return "not a frame list";
    }
    // Reached only by a value that matches no case, such as an integer cast to ErrorCode.
    return "unknown error";
}

} // namespace loopsmith
