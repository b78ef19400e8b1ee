// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/color.h"

#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Red keeps its half and is rounded only after adding, while green and blue lose theirs at once.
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

} // namespace

// White blended with white gives 0x00FEFEFF: red is 127.5 + 127.5 = 255, green and blue are 127 +
// 127 = 254. No sum can pass 255, so the shifts need no clamping.
Color BlendColor(Color fore, Color back)
{
    const Halves f = HalvesOf(fore);
    const Halves b = HalvesOf(back);
    const auto red = static_cast<Color>(RoundToInt(f.red + b.red));
    const auto green = static_cast<Color>(f.green + b.green);
    const auto blue = static_cast<Color>(f.blue + b.blue);
    return red | (green << 8) | (blue << 16);
}

// The top byte is masked off first, so blue also stays within 0 to 255. 0x000080FF splits into
// 255, 128 and 0.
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

} // namespace transfold
