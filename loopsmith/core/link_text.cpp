// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/core/link_text.h"

#include "loopsmith/core/relative_path.h"

namespace loopsmith {
namespace {

// Builds links in two layers: bytes that a URL path cannot hold are percent-encoded, then the
// result is escaped for an HTML attribute. EntryLink runs both in that order, on the relative path
// or, when that comes out empty, on the full path as a file URL.
bool KeptInUrl(unsigned char c)
{
    if (c <= 0x20 || c >= 0x7F) {
        return false;
    }
    constexpr std::string_view kEncoded = "%#?\"<>\\^`{|}";
    return kEncoded.find(static_cast<char>(c)) == std::string_view::npos;
}

} // namespace

std::string PercentEncodePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        // Where char is signed, a UTF-8 byte would be negative and give a wrong index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (KeptInUrl(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High four bits first: a space, 0x20, becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string EscapeAttribute(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

std::string EntryLink(std::string_view base, std::string_view path)
{
    std::string link = PercentEncodePath(RelativePath(base, path));
    if (link.empty()) {
        // an absolute path already begins with the "/" that ends "file://"
        link = "file://" + std::string(path.starts_with('/') ? "" : "/") + PercentEncodePath(path);
    }
    // Still needed after encoding, because "&" passes through PercentEncodePath unchanged.
    return EscapeAttribute(link);
}

} // namespace loopsmith
