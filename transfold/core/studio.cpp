// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/studio.h"

#include <algorithm>

#include "transfold/core/builtin_pictures.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/font_stand_ins.h"
#include "transfold/core/frame_files.h"
#include "transfold/core/masks.h"
#include "transfold/core/picture_loader.h"
#include "transfold/core/rounding.h"

namespace transfold {

namespace {

// Red sits in the lowest byte and blue in the third, so 0x00FF0000 is blue and 0x0000FFFF is red
// plus green.
constexpr Color kBlue = 0x00FF0000;
constexpr Color kYellow = 0x0000FFFF;

// Height of a master of the given width for a picture's proportion: the width times the proportion
// (height / width) in single precision, rounded half to even, so a proportion that is not exact in
// binary gives the same height every time. A very flat picture on a narrow master still leaves one
// row, so that there is a sequence to draw and to save.
int ProportionalHeight(int width, float ratio)
{
    // Width 30 with proportion 0.75 gives 22.5, which rounds to 22; with proportion 0.01 it gives
    // 0.3, which rounds to 0 and is raised to 1.
    return std::max(1, RoundToInt(static_cast<float>(width) * ratio));
}

// The picture must not be null, because its width is the divisor.
float Ratio(const Picture& p)
{
    return static_cast<float>(p.height()) / static_cast<float>(p.width());
}

} // namespace

QString Studio::StartFamily()
{
    return ResolveFamily(QStringLiteral("Impact"));
}

QString Studio::StartCaption(int i)
{
    return i == 0 ? QStringLiteral("Transfold 1.0") : QStringLiteral("Welcome!");
}

Studio::Studio()
{
    const QString family = StartFamily();
    const std::array<std::pair<Color, Color>, 2> colors{{{kBlack, kWhite}, {kBlue, kYellow}}};
    for (int i = 0; i < 2; ++i) {
        Surface& m = m_ws.Master[i];
        m.setSize(kStartSide, kStartHeight);
        m.setBackColor(colors[i].first);
        m.setForeColor(colors[i].second);
        m.setFontName(family);
        m.setFontSize(kStartFontSize);
        m.setFontBold(true);
        m_captions[i].text = StartCaption(i);
        m_dropPic[i] = SamplePicture(i);
    }
    SetPicSize();
}

void Studio::notifySizes()
{
    if (m_sizesChanged) {
        m_sizesChanged();
    }
}

int Studio::scrollMaximumFor(int masterHeight, int holderHeight)
{
    // Dividing by 10.0 keeps the fraction for the rounding: a master 270 high in a holder of 417
    // gives -14.7 + 1.0 = -13.7, so -14.
    return RoundToInt((masterHeight - holderHeight) / 10.0 + 1.0);
}

// Master(0) alone decides the size. Its width, height and font size overwrite those of Master(1),
// so a different size set on Master(1) does not survive this call.
void Studio::SetPicSize()
{
    const int w = m_ws.Master[0].width();
    const int h = m_ws.Master[0].height();
    for (Surface* s :
         {&m_ws.Master[1], &m_ws.Mask[0], &m_ws.Tmp[0], &m_ws.Mask[1], &m_ws.Tmp[1], &m_ws.PicOut}) {
        s->setSize(w, h);
    }
    m_ws.Master[1].setFontSize(m_ws.Master[0].fontSize());
    notifySizes();
}

void Studio::paintFromDropHolders()
{
    for (int i = 0; i < 2; ++i) {
        PaintPicture(m_ws.Master[i], m_dropPic[i], m_fit);
    }
}

void Studio::setPictureFit(PictureFit fit)
{
    m_fit = fit;
    if (isPictureMode()) {
        ApplyWidth();
    }
}

void Studio::setSliderWidth(int width)
{
    // The upper bound is the current limit, which is kMaxWidth until setWidthLimit raises it.
    m_width = std::clamp(width, kMinWidth, m_widthLimit);
}

void Studio::setWidthLimit(int maxWidth)
{
    // The limit cannot drop below kMaxWidth, so the clamp in setSliderWidth has a valid range. A
    // width already stored is not adjusted here; the next ApplyWidth clamps it.
    m_widthLimit = std::clamp(maxWidth, kMaxWidth, kMaxRenderWidth);
}

void Studio::ApplyWidth(int width)
{
    setSliderWidth(width);
    m_ws.Master[0].setWidth(m_width);
    // The new width has to reach Master(1) before its height is worked out from that width below.
    SetPicSize();
    if (!isPictureMode()) {
        RedrawCaptions(0);
        return;
    }
    if (!m_dropPic[0].isNull()) {
        const float r = Ratio(m_dropPic[0]);
        // Both heights come from the left picture's proportion unless a fixed height is set.
        // Without a left picture the heights stay as they are and only the painting follows.
        m_ws.Master[0].setHeight(m_pictureHeight.value_or(ProportionalHeight(m_ws.Master[0].width(), r)));
        m_ws.Master[1].setHeight(m_pictureHeight.value_or(ProportionalHeight(m_ws.Master[1].width(), r)));
        SetPicSize();
    }
    paintFromDropHolders();
}

void Studio::setMode(MasterMode mode)
{
    m_mode = mode;
    ApplyWidth();
}

Status Studio::Drop(Side side, const QStringList& paths)
{
    const int i = IndexOf(side);
    // Every refusal, from here to the height check, returns before the first member is changed, so
    // a failed drop leaves the studio as it was.
    if (paths.isEmpty() || paths.first().isEmpty()) {
        return {StatusCode::NoFile, QStringLiteral("nothing was dropped")};
    }
    const QString& path = paths.first();
    if (IsRefusedPictureName(path)) {
        return {StatusCode::RefusedGif,
                QStringLiteral("%1: GIF files are not taken as master pictures").arg(path)};
    }
    const Result<Picture> loaded = LoadPicture(path);
    if (!loaded.ok()) {
        return loaded;
    }
    const Picture& picture = loaded.value();
    const float r = Ratio(picture);
    // The test uses the widest width allowed, not the current one, so moving the slider later
    // cannot push the masters past the limit. A picture 100 wide and 2000 high has proportion 20
    // and counts as 8400 high at limit 420.
    if (static_cast<double>(r) * m_widthLimit > Surface::kMaxSide) {
        return {StatusCode::TooTall,
                QStringLiteral("%1: a picture of %2 x %3 would make the masters taller than %4 pixels")
                    .arg(path)
                    .arg(picture.width())
                    .arg(picture.height())
                    .arg(Surface::kMaxSide)};
    }
    m_dropPic[i] = picture;
    // This height can be temporary. At width 360, a right-hand picture of proportion 0.5 gives 180
    // here, and setMode below then makes it 270 if the left picture's proportion is 0.75 and no
    // fixed height is set.
    m_ws.Master[0].setHeight(ProportionalHeight(m_ws.Master[0].width(), r));
    m_ws.Master[1].setHeight(ProportionalHeight(m_ws.Master[1].width(), r));
    SetPicSize();
    Surface& m = m_ws.Master[i];
    m.setPicture(Picture());
    PaintPicture(m, m_dropPic[i], m_fit);
    setMode(MasterMode::Picture);
    return {};
}

void Studio::restoreSamplePictures()
{
    for (int i = 0; i < 2; ++i) {
        m_dropPic[i] = SamplePicture(i);
    }
}

void Studio::setCaption(Side side, const QString& text)
{
    m_captions[IndexOf(side)].text = text;
    RedrawCaptions(IndexOf(side));
}

void Studio::setShadow(Side side, bool shadow)
{
    m_captions[IndexOf(side)].shadow = shadow;
    RedrawCaptions(IndexOf(side));
}

void Studio::FontPick(const QString& family)
{
    m_ws.Master[0].setFontName(family);
    m_ws.Master[1].setFontName(family);
    // Both masters have the new face before the yield, so code run by the hook does not see two
    // different fonts.
    m_ws.Yield();
    ApplyWidth();
}

bool Studio::pickColor(Side side, Swatch swatch, std::int64_t p)
{
    // The range is checked on the 64-bit value, before the cast to Color could cut off high bits
    // or wrap a negative number.
    if (p < 0 || p > 0xFFFFFF) {
        return false;
    }
    const int i = IndexOf(side);
    if (swatch == Swatch::Text) {
        Master(i).setForeColor(static_cast<Color>(p));
    } else {
        Master(i).setBackColor(static_cast<Color>(p));
    }
    RedrawCaptions(i);
    return true;
}

void Studio::setCaptionHeight(std::optional<int> height)
{
    if (height) {
        height = std::clamp(*height, 1, Surface::kMaxSide);
    }
    m_captionRules.height = height;
}

void Studio::RedrawCaptions(int index)
{
    // When DrawCaptions returns false, the sizes are left alone and the size hook is not called.
    if (DrawCaptions(m_ws, m_captions, side(index), m_captionRules)) {
        SetPicSize();
    }
}

void Studio::setMaxstep(int maxstep)
{
    // Steps run from 0 to maxstep inclusive, so maxstep + 1 slots are needed and the largest value
    // is one less than the slot count.
    m_maxstep = std::clamp(maxstep, 1, kSlotCount - 1);
}

void Studio::selectEffect(int ptn)
{
    // An unknown index keeps the previous selection as well as its maxstep.
    if (const auto e = Effect(ptn)) {
        m_selectedPtn = ptn;
        setMaxstep(e->maxstep);
    }
}

void Studio::Draw(int ptn, const std::function<void(int, int)>& onFrame)
{
    m_ptn = ptn;
    m_selectedPtn = ptn;
    // A shorter draw must not leave old frames behind: after maxstep 8, a draw with 5 fills slots
    // 0 to 5, and 6 to 8 stay empty.
    m_slots.fill(Picture());
    clearMasksWhite();
    // The frame count is fixed here, while the loop passes the current m_maxstep to each step. If
    // onFrame changes maxstep, the later masks change but the number of frames does not.
    const int last = m_maxstep;
    // The masters are recorded before the first step, so a change made to them while the frames
    // are drawn shows up in isDrawStale afterwards.
    m_drawnFrom = DrawnFrom{{m_ws.Master[0].Image(), m_ws.Master[1].Image()},
                            {m_ws.Master[0].revision(), m_ws.Master[1].revision()},
                            ptn,
                            last};
    m_drawing = true;
    for (int ofset = 0; ofset <= last; ++ofset) {
        DrawMask(m_ws, ptn, ofset, m_maxstep);
        m_slots[static_cast<std::size_t>(ofset)] = m_ws.PicOut.Image();
        if (onFrame) {
            onFrame(ofset, m_maxstep);
        }
    }
    m_drawing = false;
    // The loop includes step 0, so maxstep 5 gives 6 frames. Until this line the count still
    // belongs to the previous draw.
    m_drawnFrames = last + 1;
}

bool Studio::isDrawStale() const
{
    if (!m_drawnFrom || m_drawnFrom->ptn != m_selectedPtn || m_drawnFrom->maxstep != m_maxstep) {
        return true;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // Pixels are compared only when the revision moved. A master that was changed and then
        // restored to the same pixels therefore does not make the frames stale.
        if (m_ws.Master[i].revision() != m_drawnFrom->revisions[i] &&
            m_ws.Master[i].Image() != m_drawnFrom->masters[i]) {
            return true;
        }
    }
    return false;
}

Result<Studio::FramesToWrite> Studio::framesToWrite()
{
    // During a draw the slots are partly filled and m_drawnFrames is still the old count, so the
    // frames cannot be handed out.
    if (m_drawing) {
        return Status{StatusCode::NothingToSave,
                      QStringLiteral("the frames are still being drawn; nothing was written")};
    }
    FramesToWrite result;
    if (isDrawStale()) {
        // A redraw hook has to end up calling Draw with the selected effect; otherwise the frames
        // are still stale at the second check and nothing is returned.
        if (m_redraw) {
            m_redraw();
        } else {
            Draw(m_selectedPtn);
        }
        result.drewAgain = true;
        if (isDrawStale()) {
            return Status{StatusCode::NothingToSave,
                          QStringLiteral("the masters changed while the frames were drawn again; nothing "
                                         "was written")};
        }
    }
    result.frames = lastDrawAsDrawn();
    return result;
}

void Studio::clearMasksWhite()
{
    // White becomes the back colour before the clears. The luma steps clear the masks again
    // without setting a colour of their own.
    for (Surface& m : m_ws.Mask) {
        m.setBackColor(kWhite);
    }
    m_ws.Mask[0].Clear();
    m_ws.Mask[1].Clear();
}

Status Studio::drawSteps(int maxstep, const std::function<void(int, int)>& step, const FrameTaker& take)
{
    // Out-of-range requests are adjusted, not refused: 0 becomes 1 and gives two frames, and 200
    // becomes 99 and gives 100.
    const int last = std::clamp(maxstep, 1, kMaxSequenceSteps);
    clearMasksWhite();
    for (int ofset = 0; ofset <= last; ++ofset) {
        step(ofset, last);
        if (Status taken = take(m_ws.PicOut.Image()); !taken.ok()) {
            return taken;
        }
    }
    return {};
}

std::vector<Picture> Studio::DrawSequence(int ptn, int maxstep)
{
    std::vector<Picture> frames;
    // This taker always returns Ok, so the drawing cannot stop early and the returned status can
    // be ignored.
    DrawSequence(ptn, maxstep, [&frames](const Picture& frame) {
        frames.push_back(frame);
        return Status();
    });
    return frames;
}

Status Studio::DrawSequence(int ptn, int maxstep, const FrameTaker& take)
{
    return drawSteps(
        maxstep, [this, ptn](int ofset, int last) { DrawMask(m_ws, ptn, ofset, last); }, take);
}

std::vector<Picture> Studio::DrawLumaSequence(const LumaWipe& luma, int maxstep)
{
    std::vector<Picture> frames;
    DrawLumaSequence(luma, maxstep, [&frames](const Picture& frame) {
        frames.push_back(frame);
        return Status();
    });
    return frames;
}

Status Studio::DrawLumaSequence(const LumaWipe& luma, int maxstep, const FrameTaker& take)
{
    // The greys are stretched once for the whole sequence. The lambda may hold them by reference
    // because drawSteps finishes before this function returns.
    const QImage greys = luma.stretchedTo(m_ws.Mask[1].width(), m_ws.Mask[1].height());
    return drawSteps(
        maxstep,
        [this, &greys](int ofset, int last) {
            // both masks cleared first, as DrawMask clears them
            m_ws.Mask[0].Clear();
            m_ws.Mask[1].Clear();
            MaskLuma(m_ws, greys, ofset, last);
        },
        take);
}

std::vector<Picture> Studio::lastDrawAsDrawn() const
{
    // The count stays within the nine slots because setMaxstep caps maxstep at one less than the
    // slot count.
    return {m_slots.begin(), m_slots.begin() + m_drawnFrames};
}

Result<Studio::SavedFrames> Studio::saveFrames(const QString& folder)
{
    const Result<FramesToWrite> frames = framesToWrite();
    if (!frames.ok()) {
        return Status(frames);
    }
    const Result<QStringList> saved = SaveFrameFiles(folder, frames.value().frames);
    if (!saved.ok()) {
        return Status(saved);
    }
    // The result has another value type than `saved`, so the warnings do not come along and are
    // copied one by one.
    Result<SavedFrames> result(SavedFrames{saved.value(), frames.value().drewAgain});
    for (const QString& warning : saved.warnings()) {
        result.addWarning(warning);
    }
    return result;
}

void StartUp(Studio& studio)
{
    // Picking the font the masters already have still runs ApplyWidth, which replaces the
    // 200-pixel start width with the slider's 360.
    studio.FontPick(studio.Master(0).fontName());
    studio.selectEffect(kStartEffect);
    // This must follow selectEffect, which sets maxstep from the catalogue and would overwrite the
    // start value.
    studio.setMaxstep(kStartMaxstep);
}

} // namespace transfold
