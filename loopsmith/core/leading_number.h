// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The leading-number value of a text, as delays and colour indices are read.
#include <string_view>

namespace loopsmith {

// The value of the number the text begins with: blanks, tabs and line breaks are skipped
// wherever they stand; "." starts decimals, E or D an exponent; &H and &O (or a bare &) read
// hexadecimal and octal; a text that does not begin with a number reads as 0.
// Prefixed numbers read as plain non-negative values: &HFFFF is 65535, which fails a 16-bit
// delay check just as its 16-bit two's-complement reading -1 would. A sign does not apply to them.
// Exponents past the range of a double give an infinite value (or 0), never a wrapped one.
double LeadingNumberValue(std::string_view text);

// True when the text, blanks skipped, begins with a number: a digit (after a sign or a point),
// or &H, &O or & with a digit of its base; false for an empty text or one of letters, which
// LeadingNumberValue reads as 0 all the same.
bool BeginsWithNumber(std::string_view text);

} // namespace loopsmith
