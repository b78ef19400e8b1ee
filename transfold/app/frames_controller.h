// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of a transition on view: the effect list, Draw with its thumbnails, the looping
// preview, and the thumbnails' stacking.
#include <array>

#include <QObject>

#include "transfold/app/click_widgets.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/studio.h"

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTimer;
class QWidget;

namespace transfold {
class Surface;
}

namespace transfold::app {

class ImageHolder;
class SurfaceView;

// The elements the frames work on; the builder makes them, the window owns them.
struct FrameElements {
    QComboBox* Combo1 = nullptr;      // the effect list
    QAction* actionDraw = nullptr;    // Draw, Command1
    QAction* actionPreview = nullptr; // Preview, Command4
    QPushButton* Command4 = nullptr;  // the preview's button, captioned Preview or STOP
    QTimer* Timer1 = nullptr;
    QGroupBox* Frame4 = nullptr; // the preview's frame
    SurfaceView* PreView = nullptr;
    Surface* previewPicture = nullptr;   // the picture PreView shows
    ClickableGroupBox* Frame1 = nullptr; // "BitMaps", the thumbnails' frame
    QWidget* Framepic = nullptr;         // the strip the thumbnails lie on
    std::array<ImageHolder*, kSlotCount> AniImage{};
    ClickableLabel* Label4 = nullptr;     // "Bitmap View"
    FormBackground* background = nullptr; // the window's inner area, whose own clicks send Frame1 back
};

// Draw, the preview and the thumbnails' stacking.
class FramesController : public QObject {
    Q_OBJECT
public:
    // The studio and the elements must outlive the controller. Nothing is wired until wire().
    FramesController(Studio& studio, const FrameElements& elements, QObject* parent = nullptr);

    // Connects the elements' signals and the commands' actions to the frames' handling.
    void wire();
    // Start-up's effect steps: the effect list selects its start entry, then maxstep is set.
    void startUp();
    // After the masters' sizes changed: the preview takes their size, centred in its frame.
    void fitPreview();
    // After the thumbnails' strip changed its size: the last Draw's thumbnails laid out on it again.
    void placeThumbnails();

signals:
    // After every Draw, with the slots filled.
    void drawn();
    // New pixels to show; the window repaints every view.
    void viewsChanged();

private:
    // Draw of the effect the list shows: the frame slots filled step by step, each laid out as a
    // thumbnail. A Draw asked for while one runs (at one of its yields) is ignored.
    void Draw();
    // The preview's timer tick: the next frame on view, the first and last held longer.
    void previewTick();
    void previewClick();
    void placeThumbnail(int ofset);
    void slotClick(int k);
    void setTimerEnabled(bool enabled);
    void setTimerInterval(int ms);
    void updateTimer();

    Studio& m_studio;
    FrameElements m_e;
    int m_previewCounter = 0; // the frame the next preview tick shows (0 ... maxstep)
    // Timer1 as the preview uses it: enabled, with the interval it was last given (0: none yet)
    bool m_timerEnabled = true;
    int m_timerInterval = 0;
    bool m_drawing = false;
    int m_drawnMaxstep = -1; // the maxstep the thumbnails were laid out for; -1 before a Draw
};

} // namespace transfold::app
