// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's state without its widgets: masters, working surfaces, captions, mode, drop holders,
// the effect's maxstep and the frame slots. The window reads widgets, calls these operations and
// shows the surfaces; everything here runs headless.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "transfold/core/captions.h"
#include "transfold/core/luma_wipe.h"
#include "transfold/core/picture.h"
#include "transfold/core/picture_fit.h"
#include "transfold/core/result.h"
#include "transfold/core/workspace.h"

namespace transfold {

// One of the two masters and everything that comes in pairs with them (captions, drop holders,
// swatches, colour bars): the left one is the transition's start, the right one its end.
enum class Side {
    Left = 0,
    Right = 1
};

// The side an element's index names: 0 the left one, any other index the right one.
constexpr Side SideAt(int i)
{
    return i == 0 ? Side::Left : Side::Right;
}

// The index of a side in the masters' and their companions' pairs.
constexpr int IndexOf(Side side)
{
    return static_cast<int>(side);
}

// What the masters show. Unchosen is the state before the user picks a mode option; it draws
// captions as Strings does.
enum class MasterMode {
    Unchosen,
    Strings,
    Picture
};

// The colour of a master that a pick on a colour bar sets: its text or its background. NotChosen
// (no swatch clicked yet) sets the background, as Background does.
enum class Swatch {
    NotChosen,
    Text,
    Background
};

class Studio {
public:
    static constexpr int kMinWidth = 30;
    static constexpr int kMaxWidth = 420;
    static constexpr int kMaxRenderWidth = 3840; // the command line's widest masters
    static constexpr int kStartWidth = 360;
    static constexpr int kHolderHeight = 417; // outer height of Picture1(i)
    static constexpr int kStartSide = 200;    // masters before start-up: 200 x 160
    static constexpr int kStartHeight = 160;
    static constexpr double kStartFontSize = 36;

    // The state before start-up: mode Unchosen, masters 200 x 160, Master(0) white
    // on black, Master(1) yellow on blue, both bold in ResolveFamily("Impact") at 36 pt, captions
    // "Transfold 1.0" and the sample line, both Shadow ticked, DropPic(0)/(1) the built-in samples,
    // maxstep 5 (effect 6), empty slots.
    Studio();

    // The captions' texts before the user types, the start texts of Text1(0) and Text1(1).
    static QString StartCaption(int i);
    // The masters' face before start-up: ResolveFamily("Impact").
    static QString StartFamily();

    Workspace& workspace() { return m_ws; }
    const Workspace& workspace() const { return m_ws; }
    // The pairs by index, 0 the left side and 1 the right one.
    Surface& Master(int i) { return m_ws.Master[side(i)]; }
    const Surface& Master(int i) const { return m_ws.Master[side(i)]; }
    Surface& Mask(int i) { return m_ws.Mask[side(i)]; }
    Surface& Tmp(int i) { return m_ws.Tmp[side(i)]; }
    Surface& PicOut() { return m_ws.PicOut; }
    const Surface& PicOut() const { return m_ws.PicOut; }

    // Hooks the window fills; all may stay empty.
    void setYield(std::function<void()> f) { m_ws.yieldHook = std::move(f); }
    // After every SetPicSize: the surfaces' sizes (and the scroll maxima) may have changed.
    void setSizesChanged(std::function<void()> f) { m_sizesChanged = std::move(f); }

    int sliderWidth() const { return m_width; }
    // The slider's value without applying it (clamped to 30 ... 420).
    void setSliderWidth(int width);
    // ApplyWidth with the slider's value (clamped to 30 ... 420).
    void ApplyWidth(int width);
    // ApplyWidth with the last slider value.
    void ApplyWidth() { ApplyWidth(m_width); }
    // The command line's sizes beyond the slider: widths up to `maxWidth` (kMaxWidth ...
    // kMaxRenderWidth) in place of kMaxWidth, and a fixed height for Picture mode's masters in
    // place of picture 1's proportion. The window never calls these.
    void setWidthLimit(int maxWidth);
    void setPictureHeight(std::optional<int> height) { m_pictureHeight = height; }
    // A fixed height for Strings mode's masters (clamped to 1 ... Surface::kMaxSide): each caption
    // is then fitted inside the masters' width x that height and drawn centred at the size that
    // fits, in place of masters as tall as the taller caption. Nothing is redrawn until the next
    // RedrawCaptions or ApplyWidth. Empty (the window's rule) at start.
    void setCaptionHeight(std::optional<int> height);
    std::optional<int> captionHeight() const { return m_captionRules.height; }
    // The fewest characters of the caption that asks for a redraw for the captions to be drawn
    // (at least 1): 2 at start, as the window waits for a second character while one types; the
    // command line, which has no typing, draws one-character captions.
    void setShortestCaption(int characters) { m_captionRules.shortest = std::max(1, characters); }
    void SetPicSize();
    // round-half-even((masterHeight - holderHeight) / 10 + 1), may be negative.
    static int scrollMaximumFor(int masterHeight, int holderHeight = kHolderHeight);
    int scrollMaximum(int i) const { return scrollMaximumFor(Master(i).height()); }

    MasterMode mode() const { return m_mode; }
    bool isPictureMode() const { return m_mode == MasterMode::Picture; }
    // A choice of mode option: stores the mode and runs ApplyWidth, also when the mode is the one
    // already set. (Enabling the caption frames is the window's.)
    void setMode(MasterMode mode);

    // How both masters show their drop holders' pictures in Picture mode (Stretch at start). The
    // masters' proportion comes from side 0's picture whatever the fit. A new fit repaints both
    // masters at once in Picture mode; in Strings mode it shows at the next switch to pictures.
    PictureFit pictureFit() const { return m_fit; }
    void setPictureFit(PictureFit fit);

    const Picture& DropPic(int i) const { return m_dropPic[side(i)]; }
    // Drop of files on side i: the first path only; names ending in "gif" refused; loaded, both
    // masters take its proportion, Master(i) shows it, then the mode change to Picture always runs
    // (also when Picture mode was already on), so the masters end with side 0's proportion and
    // both are repainted from their drop holders. Ok: the picture is in DropPic(i), the masters
    // were repainted and Picture mode is on. NoFile (no path), RefusedGif, Unreadable or TooTall
    // (its proportion would make the masters taller than a surface can be): nothing changed, and
    // the message names the file and the cause.
    Status Drop(Side side, const QStringList& paths);
    // DropPic(0) and DropPic(1) hold the built-in samples again, as at start; nothing is redrawn
    // until the next ApplyWidth.
    void restoreSamplePictures();

    const CaptionSide& caption(int i) const { return m_captions[side(i)]; }
    // A new caption text (typed or set by the program): stores it and redraws the captions.
    void setCaption(Side side, const QString& text);
    // Stores a caption text without redrawing.
    void setCaptionText(Side side, const QString& text) { m_captions[IndexOf(side)].text = text; }
    // Whether a caption is drawn over its shadow: stores it and redraws the captions.
    void setShadow(Side side, bool shadow);
    // That master's FontBold; nothing is redrawn.
    void setBold(Side side, bool bold) { m_ws.Master[IndexOf(side)].setFontBold(bold); }
    // The font pick: FontName of both masters, yield, ApplyWidth.
    void FontPick(const QString& family);
    // A pick on a colour bar with the pixel p under the pointer: Text sets the master's ForeColor,
    // the other swatches its BackColor (clearing it); then the captions are redrawn. A p of -1
    // (pointer outside the bar) changes nothing and redraws nothing; returns whether it picked.
    bool pickColor(Side side, Swatch swatch, std::int64_t p);
    // DrawCaptions and then SetPicSize.
    void RedrawCaptions(int index);

    int maxstep() const { return m_maxstep; }
    // Clamped to 1 ... 8.
    void setMaxstep(int maxstep);
    // Effect list selection: maxstep from the catalogue (nothing for an unknown index).
    void selectEffect(int ptn);
    int ptn() const { return m_ptn; }
    // The frames of a Draw: empties every slot, white masks cleared, then for ofset = 0 ... maxstep
    // (as at the start) DrawMask with the current maxstep and the snapshot of PicOut into slot
    // ofset; onFrame(ofset, currentMaxstep) follows each snapshot (for the thumbnails' layout).
    void Draw(int ptn, const std::function<void(int ofset, int maxstep)>& onFrame = {});
    const std::array<Picture, 9>& AniImage() const { return m_slots; }
    // The frames of the last Draw (none before the first) as it drew them, each at the size the
    // masters had then, whatever the width or maxstep is now.
    std::vector<Picture> lastDrawAsDrawn() const;
    // The effect of the list's current entry, as selectEffect or Draw last set it (6 at start).
    int selectedEffect() const { return m_selectedPtn; }
    // Whether the frames of the last Draw are not what a Draw would give now: true before the
    // first Draw, when either master shows other pixels or has another size than when that Draw
    // started (a caption, font, colour, width, mode, picture or fit changed them), when another
    // effect is selected, or when maxstep is not the one it drew with.
    bool isDrawStale() const;
    // How SAVE and Export draw again when the frames are stale: the window's own Draw, which also
    // lays out its thumbnails; left empty, Draw(selectedEffect()).
    void setRedraw(std::function<void()> f) { m_redraw = std::move(f); }

    // What SAVE and Export write: the frames of the last Draw, all of the masters' current size and
    // as many as maxstep + 1, which the preview plays afterwards. When they are stale they are drawn
    // again first (drewAgain). NothingToSave, nothing drawn, while a Draw is under way (SAVE
    // clicked at one of its pauses) or when the masters changed during the new drawing itself.
    struct FramesToWrite {
        std::vector<Picture> frames;
        bool drewAgain = false;
    };
    Result<FramesToWrite> framesToWrite();
    // The command line's sequences, beyond the slots: the frames as Draw makes them, for
    // ofset = 0 ... maxstep (at least 1; up to kMaxSequenceSteps), of effect ptn or of a luma wipe
    // stretched to the masters' size. The frames are returned in step order at the masters' size;
    // the slots, maxstep and ptn stay as they were. An unknown ptn gives PicOut as it stood.
    static constexpr int kMaxSequenceSteps = 99;
    std::vector<Picture> DrawSequence(int ptn, int maxstep);
    std::vector<Picture> DrawLumaSequence(const LumaWipe& luma, int maxstep);
    // The same sequences a frame at a time: `take` gets each frame as it is drawn (it is not kept),
    // and a failure it returns ends the drawing and is returned; Ok when every frame was taken.
    using FrameTaker = std::function<Status(const Picture& frame)>;
    Status DrawSequence(int ptn, int maxstep, const FrameTaker& take);
    Status DrawLumaSequence(const LumaWipe& luma, int maxstep, const FrameTaker& take);
    // SAVE: the frames of framesToWrite(), drawn again first when stale, written as
    // folder/fade01.bmp ... (SaveFrameFiles: what the folder's record lists of an earlier set goes
    // with it, and warnings name what stays). The folder is made when missing. Nothing is replaced
    // unless every file could be written and synced. The value is the files' absolute paths in
    // frame order and whether the frames were drawn again; on failure the message names the file or
    // folder.
    struct SavedFrames {
        QStringList paths;
        bool drewAgain = false;
    };
    Result<SavedFrames> saveFrames(const QString& folder);

private:
    static int side(int i) { return IndexOf(SideAt(i)); }
    void paintFromDropHolders();
    void clearMasksWhite();
    Status drawSteps(int maxstep, const std::function<void(int ofset, int maxstep)>& step,
                     const FrameTaker& take);
    void notifySizes();

    Workspace m_ws;
    std::array<CaptionSide, 2> m_captions;
    CaptionRules m_captionRules;
    std::array<Picture, 2> m_dropPic;
    std::array<Picture, 9> m_slots;
    MasterMode m_mode = MasterMode::Unchosen;
    PictureFit m_fit = PictureFit::Stretch;
    int m_width = kStartWidth;
    int m_widthLimit = kMaxWidth;
    std::optional<int> m_pictureHeight;
    int m_maxstep = 5;
    int m_ptn = 6;
    int m_selectedPtn = 6;
    // What the last Draw read when it started: both masters (and their revisions, so that an
    // unchanged master is known without comparing pixels), its effect and maxstep.
    struct DrawnFrom {
        std::array<Picture, 2> masters;
        std::array<std::uint64_t, 2> revisions{};
        int ptn = -1;
        int maxstep = -1;
    };
    std::optional<DrawnFrom> m_drawnFrom;
    bool m_drawing = false;
    int m_drawnFrames = 0;
    std::function<void()> m_sizesChanged;
    std::function<void()> m_redraw;
};

// Start-up as the window runs it, headless: the font pick of the masters' font (fitting and
// drawing both captions at width 360), effect 6 selected, maxstep 5.
void StartUp(Studio& studio);

} // namespace transfold
