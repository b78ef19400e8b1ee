// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/effect_catalogue.h"

#include <algorithm>

#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Full-width forms U+FF01 ... U+FF5E become their ASCII letters.
QString Narrow(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // The two ranges run in the same order, 0xFEE0 apart: U+FF33 becomes 0x53, "S".
        out.append(u >= 0xFF01 && u <= 0xFF5E ? QChar(static_cast<char16_t>(u - 0xFEE0)) : c);
    }
    return out;
}

} // namespace

std::optional<EffectInfo> Effect(int ptn)
{
    if (ptn < 0 || ptn >= kEffectCount) {
        return std::nullopt;
    }
    const EffectRow& e = kEffects[static_cast<std::size_t>(ptn)];
    return EffectInfo{QString::fromUtf8(e.label), e.maxstep};
}

int SmallestEffectMaxstep()
{
    int smallest = kEffects.front().maxstep;
    for (const EffectRow& e : kEffects) {
        smallest = std::min(smallest, e.maxstep);
    }
    return smallest;
}

int LargestEffectMaxstep()
{
    int largest = kEffects.front().maxstep;
    for (const EffectRow& e : kEffects) {
        largest = std::max(largest, e.maxstep);
    }
    return largest;
}

MaskRoutine EffectRoutine(int ptn)
{
    // Resolved before the range check, which would otherwise refuse 10; it runs row 9's routine,
    // while Effect(10) still gives nothing.
    if (ptn == kWipeAlias.ptn) {
        ptn = kWipeAlias.effect;
    }
    if (ptn < 0 || ptn >= kEffectCount) {
        return nullptr;
    }
    return kEffects[static_cast<std::size_t>(ptn)].draw;
}

QStringList EffectLabels()
{
    QStringList labels;
    for (const EffectRow& e : kEffects) {
        labels << QString::fromUtf8(e.label);
    }
    return labels;
}

std::optional<int> FindEffect(const QString& nameOrIndex)
{
    const QString wanted = nameOrIndex.trimmed();
    bool isNumber = false;
    const int index = wanted.toInt(&isNumber);
    if (isNumber) {
        // Text that reads as a number is taken as an index only and is not compared with the
        // labels, so "12" finds nothing.
        return Effect(index) ? std::optional<int>(index) : std::nullopt;
    }
    for (int i = 0; i < kEffectCount; ++i) {
        const QString label = QString::fromUtf8(kEffects[static_cast<std::size_t>(i)].label);
        // Both sides are narrowed, so "stripe1" finds row 6, whose label is stored in full-width
        // letters, and full-width input finds a plain ASCII label.
        if (Narrow(label).compare(Narrow(wanted), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

SlotPlace ThumbnailPlace(int ofset, int maxstep, int stripWidth, int stripHeight, int slotWidth,
                         int slotHeight)
{
    // A maxstep below 1 counts as 1, which keeps the divisions below from dividing by zero.
    const int steps = maxstep < 1 ? 1 : maxstep;
    const double dx = static_cast<double>(stripWidth - slotWidth) / steps;
    const double dy = static_cast<double>(stripHeight - slotHeight) / steps;
    // With a 100 x 200 strip, 40 x 40 slots and maxstep 8, slot 3 has dx 7.5 and dy 20: left is
    // 22.5 rounded to 22, top is 60. In a strip 100 high dy is 7.5, so the fixed step of 10 puts
    // top at 30.
    return {RoundToInt(ofset * dx), dy > 10 ? RoundToInt(ofset * dy) : ofset * 10};
}

} // namespace transfold
