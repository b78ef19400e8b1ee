// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Export Animation with the user's choices: the format by the name's ending, the frames' size (as
// drawn or a banner size the engine draws them at), the timing, the WebP quality and a grey
// picture as the wipe, and whether to spend longer on a smaller file. What it writes is what render
// --animation with the same options writes.
#include <optional>
#include <span>

#include <QString>

#include "transfold/core/animation_export.h"
#include "transfold/core/result.h"

namespace transfold {

class Studio;

// A size of the frames, in pixels.
struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

// The web banner sizes the Export offers beside "as drawn": 728 x 90, 300 x 250, 468 x 60 and
// 1200 x 628, in that order.
std::span<const FrameSize> BannerSizes();

// A luma wipe takes this many steps (9 pictures) unless told otherwise.
inline constexpr int kLumaWipeMaxstep = 8;

// What the user chose for one export; the defaults are render's own: as drawn, 2 s ends, 0.1 s
// steps, no bounce, lossless.
struct ExportChoices {
    QString path;                  // the animation's file; WithAnimationEnding gives its ending
    std::optional<FrameSize> size; // empty: the size the masters have
    AnimationOptions timing;       // delay, hold, bounce, quality and smallest as render takes them
    QString luma;                  // a grey picture for the wipe in place of the effect; empty: none

    friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};

// `path` with the first format's first ending when its file name has no ending at all ("banner"
// becomes "banner.gif"); any other name as it stands, so that "banner.png" is still refused.
QString WithAnimationEnding(const QString& path);

// The pictures an export draws: the effect's maxstep + 1, or kLumaWipeMaxstep + 1 for a luma wipe.
int ExportPictureCount(int maxstep, bool luma);

// The frames an animation of `pictures` pictures plays in one loop, and how long that loop takes
// in hundredths of a second.
struct PlayingLength {
    int frames = 0;
    long long hundredths = 0;
};
PlayingLength PlayingLengthOf(int pictures, const AnimationOptions& timing);

// What an export wrote: the file (its ending added), the frames it plays in one loop, their size
// and whether the masters' frames had to be drawn again first.
struct ExportedAnimation {
    QString path;
    int frames = 0;
    FrameSize size;
    bool drewAgain = false;
};

// Writes the studio's transition as choices say, as WriteAnimation does (the whole file, or on
// failure the earlier file as it was). As drawn with the effect, the frames are the ones SAVE
// writes (drawn again first when stale). With a size or a luma picture they are drawn on a copy of
// the studio, so the masters on view stay as they are: at a size, the masters take that width and
// height (captions fitted inside it from the start font and size, then after the pick of the
// studio's own face as render --font does; pictures shown with the studio's fit), as render
// --width W --height H draws them; the quality is dropped for a format that takes
// none. BadArgument for a name of no format, Unreadable for a luma picture that cannot be read,
// NothingToSave when the captions are too short to draw at the size; the message names the file
// and the cause.
Result<ExportedAnimation> ExportAnimation(Studio& studio, const ExportChoices& choices);

} // namespace transfold
