// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/color.h"

#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Red keeps its half while green and blue are already floored, which is why the channels of a
// blend can differ by one for equal inputs.
struct Halves {
    double red;
    int green;
    int blue;
};

Halves HalvesOf(Color c)
{
    c &= 0xFFFFFFu;
    return {static_cast<double>(c & 0xFFu) / 2.0, static_cast<int>((c >> 8) & 0xFFu) / 2,
            static_cast<int>((c >> 16) & 0xFFu) / 2};
}

// 0 ... 15 for an ASCII hexadecimal digit in either case, -1 for anything else.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return 10 + (u - u'a');
    }
    if (u >= u'A' && u <= u'F') {
        return 10 + (u - u'A');
    }
    return -1;
}

} // namespace

Color BlendColor(Color fore, Color back)
{
    const Halves f = HalvesOf(fore);
    const Halves b = HalvesOf(back);
    // White blended with white gives red 127.5 + 127.5 = 255 but green and blue 127 + 127 = 254,
    // so 0x00FEFEFF. No sum passes 255, so the channels cannot run into each other when shifted.
    const auto red = static_cast<Color>(RoundToInt(f.red + b.red));
    const auto green = static_cast<Color>(f.green + b.green);
    const auto blue = static_cast<Color>(f.blue + b.blue);
    return red | (green << 8) | (blue << 16);
}

void SplitColor(Color color, std::int16_t& red, std::int16_t& green, std::int16_t& blue)
{
    const Color c = color & 0xFFFFFFu;
    red = static_cast<std::int16_t>(c % 256);
    green = static_cast<std::int16_t>((c % 65536) / 256);
    blue = static_cast<std::int16_t>(c / 65536);
}

QString ColorReadout(Color color)
{
    std::int16_t r = 0;
    std::int16_t g = 0;
    std::int16_t b = 0;
    SplitColor(color, r, g, b);
    return QStringLiteral("%1,%2,%3")
        .arg(r, 3, 10, QLatin1Char('0'))
        .arg(g, 3, 10, QLatin1Char('0'))
        .arg(b, 3, 10, QLatin1Char('0'));
}

std::optional<Color> ParseHexColor(const QString& text)
{
    // The length is checked first, which keeps text[0] and the six reads below within the string.
    if (text.size() != 7 || text[0] != QLatin1Char('#')) {
        return std::nullopt;
    }
    Color rgb = 0;
    for (qsizetype k = 1; k < 7; ++k) {
        const int digit = HexDigit(text[k]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit shifts the earlier ones up four bits: "#FF8000" builds 0xFF8000, which the
        // swap below returns as 0x000080FF.
        rgb = (rgb << 4) | static_cast<Color>(digit);
    }
    // 0xRRGGBB as written becomes 0x00BBGGRR
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

QString HexColorText(Color color)
{
    const Color c = color & 0xFFFFFFu;
    const Color rgb = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    // Padding to six digits keeps leading zeros, so 0x0000FF00 reads "#00FF00" and ParseHexColor
    // accepts the text again.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace transfold
