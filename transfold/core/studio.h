// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's state without its widgets: masters, working surfaces, captions, mode, drop holders,
// the effect's maxstep and the frame slots. The window reads widgets, calls these operations and
// shows the surfaces; everything here runs headless.
#include <array>
#include <functional>
#include <QString>
#include <QStringList>
#include <vector>
#include "transfold/core/captions.h"
#include "transfold/core/luma_wipe.h"
#include "transfold/core/result.h"
#include "transfold/core/picture.h"
#include "transfold/core/workspace.h"

namespace transfold {

class Studio {
public:
    static constexpr int kMinWidth = 30;
    static constexpr int kMaxWidth = 420;
    static constexpr int kStartWidth = 360;
    static constexpr int kHolderHeight = 417; // outer height of Picture1(i)
    static constexpr int kStartSide = 200;    // masters before start-up: 200 x 160
    static constexpr int kStartHeight = 160;
    static constexpr double kStartFontSize = 36;

    // The state before start-up: Strings mode (tag ""), masters 200 x 160, Master(0) white
    // on black, Master(1) yellow on blue, both bold in ResolveFamily("Impact") at 36 pt, captions
    // "Transfold 1.0" and the sample line, both Shadow ticked, DropPic(0)/(1) the built-in samples,
    // maxstep 5 (effect 6), empty slots.
    Studio();

    // The captions' texts before the user types, the start texts of Text1(0) and Text1(1).
    static QString StartCaption(int i);

    Workspace& workspace() { return m_ws; }
    const Workspace& workspace() const { return m_ws; }
    Surface& Master(int i) { return m_ws.Master[side(i)]; }
    const Surface& Master(int i) const { return m_ws.Master[side(i)]; }
    Surface& Mask(int i) { return m_ws.Mask[side(i)]; }
    Surface& Tmp(int i) { return m_ws.Tmp[side(i)]; }
    Surface& PicOut() { return m_ws.PicOut; }
    const Surface& PicOut() const { return m_ws.PicOut; }

    // Hooks the window fills; all may stay empty.
    void setYield(std::function<void()> f) { m_ws.yield = std::move(f); }
    // After every SetPicSize: the surfaces' sizes (and the scroll maxima) may have changed.
    void setSizesChanged(std::function<void()> f) { m_sizesChanged = std::move(f); }

    // --- sizes and mode -------------------------------------------------------------------
    int sliderWidth() const { return m_width; }
    // The slider's value without applying it (clamped to 30 ... 420).
    void setSliderWidth(int width);
    // ApplyWidth with the slider's value (clamped to 30 ... 420).
    void ApplyWidth(int width);
    // ApplyWidth with the last slider value.
    void ApplyWidth() { ApplyWidth(m_width); }
    void SetPicSize();
    // round-half-even((masterHeight - holderHeight) / 10 + 1), may be negative.
    static int scrollMaximumFor(int masterHeight, int holderHeight = kHolderHeight);
    int scrollMaximum(int i) const { return scrollMaximumFor(Master(i).height()); }

    QString modeTag() const { return m_modeTag; } // "", "0" or "1"
    bool isPictureMode() const { return m_modeTag.toInt() != 0; }
    // Mode change with option i (0 Strings, 1 Picture): stores the tag and runs ApplyWidth.
    // (Enabling the caption frames is the window's.)
    void ModeChange(int i);

    // --- pictures -------------------------------------------------------------------------
    const Picture& DropPic(int i) const { return m_dropPic[side(i)]; }
    void setDropPic(int i, const Picture& picture) { m_dropPic[side(i)] = picture; }
    // Drop of files on side i: the first path only; names ending in "gif" refused; loaded, both
    // masters take its proportion, Master(i) shows it, then the mode change to Picture always runs
    // (also when Picture mode was already on), so the masters end with side 0's proportion and
    // both are repainted from their drop holders. Ok: the picture is in DropPic(i), the masters
    // were repainted and Picture mode is on. NoFile (no path), RefusedGif, Unreadable or TooTall
    // (its proportion would make the masters taller than a surface can be): nothing changed, and
    // the message names the file and the cause.
    Status Drop(int i, const QStringList& paths);

    // --- captions -------------------------------------------------------------------------
    const CaptionSide& caption(int i) const { return m_captions[side(i)]; }
    // Text1(i) changed (typing or programmatic): store it and RedrawCaptions(i).
    void captionChanged(int i, const QString& text);
    // Store a caption text without redrawing.
    void setCaptionText(int i, const QString& text) { m_captions[side(i)].text = text; }
    // Check2(i) click: store it and RedrawCaptions(i).
    void shadowClick(int i, bool ticked);
    // Check1(i) click: Master(i)'s FontBold; nothing is redrawn.
    void boldClick(int i, bool ticked) { Master(i).setFontBold(ticked); }
    // Font pick: FontName of both masters, yield, ApplyWidth.
    void FontPick(const QString& family);
    // Release on a colour bar with the pixel p under the pointer: which 1 sets Master(i)'s
    // ForeColor, anything else its BackColor (clearing it); then RedrawCaptions(i). A p of -1
    // (pointer outside the bar) changes nothing and redraws nothing; returns whether it picked.
    bool ColorPick(int i, int which, std::int64_t p);
    // DrawCaptions and then SetPicSize.
    void RedrawCaptions(int index);

    // --- effects and frames ---------------------------------------------------------------
    int maxstep() const { return m_maxstep; }
    // Clamped to 1 ... 8.
    void setMaxstep(int maxstep);
    // Effect list selection: maxstep from the catalogue (nothing for an unknown index).
    void selectEffect(int ptn);
    int ptn() const { return m_ptn; }
    // Draw's steps 4 to 6: empties every slot, white masks cleared, then for ofset = 0 ... maxstep
    // (as at the start) DrawMask with the current maxstep and the snapshot of PicOut into slot
    // ofset; onFrame(ofset, currentMaxstep) follows each snapshot (for the thumbnails' layout).
    void Draw(int ptn, const std::function<void(int ofset, int maxstep)>& onFrame = {});
    const std::array<Picture, 9>& AniImage() const { return m_slots; }
    // The command line's sequences, beyond the slots: Draw's steps with white masks cleared, for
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
    // SAVE: slots 0 ... maxstep, each staged through PicOut (PicOut's background with the slot at
    // (0, 0), at the masters' current size), written as folder/fade01.bmp ... (SaveFrameFiles: the
    // earlier set's other bitmaps, PNG and GIF files of that naming go with it). The folder is made
    // when missing. Nothing is replaced unless every file could be written and synced. The value is
    // the files' absolute paths in frame order; on failure the message names the file or folder.
    Result<QStringList> saveFrames(const QString& folder);

private:
    static int side(int i) { return i == 0 ? 0 : 1; }
    void paintFromDropHolders();
    void clearMasksWhite();
    Status drawSteps(int maxstep, const std::function<void(int ofset, int maxstep)>& step,
                     const FrameTaker& take);
    void notifySizes();

    Workspace m_ws;
    std::array<CaptionSide, 2> m_captions;
    std::array<Picture, 2> m_dropPic;
    std::array<Picture, 9> m_slots;
    QString m_modeTag;
    int m_width = kStartWidth;
    int m_maxstep = 5;
    int m_ptn = 6;
    std::function<void()> m_sizesChanged;
};

// Start-up as the window runs it, headless: the font pick of the masters' font (fitting and
// drawing both captions at width 360), effect 6 selected, maxstep 5.
void StartUp(Studio& studio);

} // namespace transfold
