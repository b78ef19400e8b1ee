// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The effect list: index = ptn, its label as shown and its maxstep.
#include <optional>

#include <QString>
#include <QStringList>

namespace transfold {

struct EffectInfo {
    QString label;
    int maxstep;
};

inline constexpr int kEffectCount = 10;
inline constexpr int kSlotCount = 9;    // frame slots AniImage(0) ... AniImage(8)
inline constexpr int kStartEffect = 6;  // selected at start-up ...
inline constexpr int kStartMaxstep = 5; // ... after which start-up sets maxstep to 5

// "Slide", "Mozik", "Fade1", "Fade2", "Circle1", "Circle2", "Ｓｔｒｉｐｅ1", "Ｓｔｒｉｐｅ2", "Slide2",
// "Wipe"; maxstep 8, 5, 6, 4, 5, 6, 4, 4, 8, 8. An index outside 0 ... 9 gives nothing.
std::optional<EffectInfo> Effect(int ptn);
QStringList EffectLabels();

// An effect named by its index ("6") or its label. Labels match case-insensitively, and a label's
// full-width letters also match their ASCII forms ("Stripe1"). Nothing when no effect fits.
std::optional<int> FindEffect(const QString& nameOrIndex);

// Left and Top of slot ofset in a strip of the given inner size (Draw's thumbnail layout):
// left = ofset * (stripW - slotW) / maxstep; top = ofset * dy when dy = (stripH - slotH) / maxstep
// exceeds 10, else ofset * 10; both rounded half to even.
struct SlotPlace {
    int left;
    int top;
};
SlotPlace ThumbnailPlace(int ofset, int maxstep, int stripWidth, int stripHeight, int slotWidth,
                         int slotHeight);

} // namespace transfold
