// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making a path into a link that a page can hold: a valid URL, then escaped for an attribute.
#include <string>
#include <string_view>

namespace loopsmith {

// Percent-encodes every byte a URL path cannot hold as it stands: blanks and control
// characters, % # ? " < > \ ^ ` { | }, and each byte of a non-ASCII character (UTF-8).
std::string PercentEncodePath(std::string_view path);

// Escapes & " < > for a double-quoted HTML attribute value.
std::string EscapeAttribute(std::string_view text);

// The link of one entry: relative to `base` (a folder ending in "/") when there is a relative
// path, else a file URL of the full path; encoded and escaped for the page.
std::string EntryLink(std::string_view base, std::string_view path);

} // namespace loopsmith
