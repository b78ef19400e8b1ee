// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The effect table: one row per effect, index = ptn, with its label as the list shows it, its
// maxstep and the mask routine that draws one of its steps. The drawing (DrawMask), the window's
// effect list and the command line's checks and help all read it; an effect is added here alone.
#include <array>
#include <optional>

#include <QString>
#include <QStringList>

#include "transfold/core/masks.h"

namespace transfold {

// Draws step ofset of an effect into the workspace's masks and PicOut (Mask(0) and Mask(1) already
// cleared).
using MaskRoutine = void (*)(Workspace& w, int ofset, int maxstep);

struct EffectRow {
    const char* label; // UTF-8
    int maxstep;
    MaskRoutine draw;
};

inline constexpr std::array<EffectRow, 10> kEffects{{
    {"Slide", 8, MaskSlide},
    {"Mozik", 5, MaskMozik},
    {"Fade1", 6, MaskFade1},
    {"Fade2", 4, MaskFade2},
    {"Circle1", 5, MaskCircle1},
    {"Circle2", 6, MaskCircle2},
    {"\xEF\xBC\xB3\xEF\xBD\x94\xEF\xBD\x92\xEF\xBD\x89\xEF\xBD\x90\xEF\xBD\x85"
     "1",
     4, MaskStripe1},
    {"\xEF\xBC\xB3\xEF\xBD\x94\xEF\xBD\x92\xEF\xBD\x89\xEF\xBD\x90\xEF\xBD\x85"
     "2",
     4, MaskStripe2},
    {"Slide2", 8, MaskSlide2},
    {"Wipe", 8, MaskWipe},
}};
inline constexpr int kEffectCount = static_cast<int>(kEffects.size());

// A ptn past the list that DrawMask also draws, as the effect it stands for; the list and the
// command line never give it.
struct EffectAlias {
    int ptn;
    int effect;
};
inline constexpr EffectAlias kWipeAlias{10, 9};

inline constexpr int kSlotCount = 9;    // frame slots AniImage(0) ... AniImage(8)
inline constexpr int kStartEffect = 6;  // selected at start-up ...
inline constexpr int kStartMaxstep = 5; // ... after which start-up sets maxstep to 5

struct EffectInfo {
    QString label;
    int maxstep;
};

// The row of kEffects at ptn; nothing for an index outside the table.
std::optional<EffectInfo> Effect(int ptn);
QStringList EffectLabels();
// The smallest and the largest maxstep of the table's effects.
int SmallestEffectMaxstep();
int LargestEffectMaxstep();
// The routine DrawMask runs for ptn: a table row's, or the row an alias stands for; nullptr for
// any other ptn.
MaskRoutine EffectRoutine(int ptn);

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
