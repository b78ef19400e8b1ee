// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/studio_export.h"

#include <algorithm>
#include <vector>

#include <QFileInfo>

#include "transfold/core/animation_formats.h"
#include "transfold/core/luma_wipe.h"
#include "transfold/core/studio.h"

namespace transfold {

namespace {

constexpr FrameSize kBannerSizes[] = {{728, 90}, {300, 250}, {468, 60}, {1200, 628}};

// A copy of the studio that draws without the window: no pauses, no views told of new sizes, no
// Draw of the window's own.
Studio Detached(const Studio& studio)
{
    Studio copy = studio;
    copy.setYield({});
    copy.setSizesChanged({});
    copy.setRedraw({});
    return copy;
}

// The copy's masters at `size` as render draws them from a fresh start: captions fitted inside the
// height from the start font and size, then, for a face of the user's own, fitted again after the
// font pick as render --font does; pictures at that height.
Status SizeMasters(Studio& copy, FrameSize size)
{
    copy.setWidthLimit(std::max(size.width, static_cast<int>(Studio::kMaxWidth)));
    copy.setPictureHeight(size.height);
    copy.setCaptionHeight(size.height);
    const QString family = copy.Master(0).fontName();
    const QString start = Studio::StartFamily();
    for (int i = 0; i < 2; ++i) {
        copy.Master(i).setFontName(start);
        copy.Master(i).setFontSize(Studio::kStartFontSize);
    }
    copy.ApplyWidth(size.width);
    if (family != start) {
        copy.FontPick(family);
    }
    if (copy.Master(0).height() != size.height && !copy.isPictureMode()) {
        copy.RedrawCaptions(1); // the first caption too short to ask for a redraw, as typing the second would
    }
    if (copy.Master(0).width() != size.width || copy.Master(0).height() != size.height) {
        return {StatusCode::NothingToSave, QStringLiteral("the captions are too short to be drawn at %1 x %2")
                                               .arg(size.width)
                                               .arg(size.height)};
    }
    return {};
}

// The frames drawn on a copy of the studio, at `size` when one is given, of the luma wipe or of the
// selected effect.
Result<std::vector<Picture>> DrawDetached(const Studio& studio, const ExportChoices& choices)
{
    Studio copy = Detached(studio);
    if (choices.size) {
        if (Status sized = SizeMasters(copy, *choices.size); !sized.ok()) {
            return sized;
        }
    }
    if (choices.luma.isEmpty()) {
        return copy.DrawSequence(copy.selectedEffect(), copy.maxstep());
    }
    const Result<LumaWipe> luma = LumaWipe::Load(choices.luma);
    if (!luma.ok()) {
        return Status(luma);
    }
    return copy.DrawLumaSequence(luma.value(), kLumaWipeMaxstep);
}

} // namespace

std::span<const FrameSize> BannerSizes()
{
    return kBannerSizes;
}

QString WithAnimationEnding(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) {
        return path;
    }
    return DefaultAnimationName(path);
}

int ExportPictureCount(int maxstep, bool luma)
{
    return (luma ? kLumaWipeMaxstep : maxstep) + 1;
}

PlayingLength PlayingLengthOf(int pictures, const AnimationOptions& timing)
{
    PlayingLength length;
    for (const AnimationFrame& frame : AnimationTimeline(pictures, timing)) {
        ++length.frames;
        length.hundredths += frame.delay;
    }
    return length;
}

Result<ExportedAnimation> ExportAnimation(Studio& studio, const ExportChoices& choices)
{
    const QString path = WithAnimationEnding(choices.path);
    const AnimationFormatRow* format = FindAnimationFormat(path);
    if (format == nullptr) {
        return Status{StatusCode::BadArgument,
                      QStringLiteral("%1: an animation's name ends in %2").arg(path, AnimationEndingsText())};
    }
    AnimationOptions timing = choices.timing;
    if (!format->takesQuality) {
        timing.quality.reset();
    }
    ExportedAnimation done;
    std::vector<Picture> frames;
    if (!choices.size && choices.luma.isEmpty()) {
        Result<Studio::FramesToWrite> drawn = studio.framesToWrite();
        if (!drawn.ok()) {
            return Status(drawn);
        }
        frames = std::move(drawn.value().frames);
        done.drewAgain = drawn.value().drewAgain;
    } else {
        Result<std::vector<Picture>> drawn = DrawDetached(studio, choices);
        if (!drawn.ok()) {
            return Status(drawn);
        }
        frames = std::move(drawn.value());
    }
    if (Status written = WriteAnimation(path, frames, timing); !written.ok()) {
        return written;
    }
    done.path = path;
    done.frames = PlayingLengthOf(static_cast<int>(frames.size()), timing).frames;
    if (!frames.empty()) {
        done.size = {frames.front().width(), frames.front().height()};
    }
    return done;
}

} // namespace transfold
