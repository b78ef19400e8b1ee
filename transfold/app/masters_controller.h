// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two masters on view: the width slider and its readout, the mode options, the holders with
// their drops, scroll bars and stacking.
#include <array>

#include <QObject>
#include <QStringList>

#include "transfold/core/result.h"
#include "transfold/core/studio.h"

class QAction;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace transfold::app {

class HolderFrame;
class ImageHolder;
class SurfaceView;

// The elements the masters work on; the builder makes them, the window owns them.
struct MasterElements {
    QScrollBar* HScroll1 = nullptr;         // the width slider
    QLabel* Wlabel = nullptr;               // its readout
    std::array<QRadioButton*, 2> picMode{}; // Strings, Picture
    std::array<QGroupBox*, 2> Frame2{};     // the caption frames, disabled in Picture mode
    std::array<ImageHolder*, 2> DropPic{};
    std::array<HolderFrame*, 2> Picture1{};
    std::array<QScrollBar*, 2> PicV{};
    std::array<SurfaceView*, 2> Master{};
    QWidget* Frame1 = nullptr;       // the thumbnails' frame, sent back by a click on a master
    std::array<QAction*, 3> mnfit{}; // Picture > Stretch, Fit, Fill, in PictureFit's order
};

// Sizes, mode and pictures of the masters as the user changes them, and where the masters lie in
// their holders.
class MastersController : public QObject {
    Q_OBJECT
public:
    // The studio and the elements must outlive the controller. Nothing is wired until wire().
    MastersController(Studio& studio, const MasterElements& elements, QObject* parent = nullptr);

    // Connects the elements' signals to the masters' handling.
    void wire();

    // A drop of files on side's holder; the engine runs the mode change to Picture itself once the
    // picture is loaded. A drop that fails ends silently with nothing changed; returns the
    // studio's result.
    Status Drop(Side side, const QStringList& paths);
    // The width readout shows the studio's slider width.
    void showWidth();
    // Back to the mode of a first start (no option chosen yet, captions shown) with the built-in
    // sample pictures in the drop holders, as Start Afresh asks: the caption frames enabled,
    // Strings selected, the masters redrawn.
    void returnToFirstMode();
    // The Picture menu checks the studio's fit, after the program set it.
    void showFit();
    // After the masters' sizes changed: each scroll bar takes its new range, a value outside it
    // brought to its nearer end, and the master follows at once.
    void syncScrollBars();

signals:
    // The masters have new pixels to show.
    void viewsChanged();

private:
    // ApplyWidth with the slider's value.
    void ApplyWidth();
    // PicV(side)'s value as the masters' scrolling counts it: 0 with the thumb at the top, up to a
    // maximum that is negative for a master shorter than its holder.
    int scrollValue(Side side) const;
    void ModeChange(MasterMode mode);
    // A choice in the Picture menu: both masters show their pictures that way, at once in Picture
    // mode and from the next switch to pictures in Strings mode.
    void FitChange(PictureFit fit);
    void syncModeWidgets();
    void syncScrollBar(Side side);
    void Scroll(Side side, int value);

    Studio& m_studio;
    MasterElements m_e;
    // PicV(i)'s scroll value runs from 0 (thumb at the top) to a maximum that may be negative. A
    // scroll bar holds it as its own value times the sign, so the bar's range is always [0, |max|]:
    // the thumb at the top is 0 and each arrow moves the thumb its own way.
    std::array<int, 2> m_scrollSign{1, 1};
};

} // namespace transfold::app
