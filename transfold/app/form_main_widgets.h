// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The elements of formMain under the names of the window's layout; indexed pairs and rows count from 0.
#include <array>

#include "transfold/app/click_widgets.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace transfold::app {

class HolderFrame;
class ImageHolder;
class SurfaceView;

struct FormMainWidgets {
    FormBackground* inner = nullptr; // the window's inner area, 754 x 549

    std::array<SurfaceView*, 2> ColorBar{};
    QPushButton* Command5 = nullptr;
    QGroupBox* Frame4 = nullptr;
    SurfaceView* PreView = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    std::array<ImageHolder*, 2> DropPic{};
    std::array<QRadioButton*, 2> picMode{};
    std::array<QGroupBox*, 2> Frame2{};
    std::array<QPlainTextEdit*, 2> Text1{};
    std::array<QCheckBox*, 2> Check2{};
    std::array<QCheckBox*, 2> Check1{};
    std::array<ClickableLabel*, 2> FontLabel{};
    std::array<ClickableLabel*, 2> Bcolor{};
    std::array<QLineEdit*, 2> ColorText{}; // the #RRGGBB entry, on view while a colour is picked
    QScrollBar* HScroll1 = nullptr;
    ClickableGroupBox* Frame1 = nullptr;
    QWidget* Framepic = nullptr;
    // The length must equal kSlotCount, which bounds the loops over the slots.
    std::array<ImageHolder*, 9> AniImage{};
    ClickableLabel* Label4 = nullptr;
    QComboBox* FontList = nullptr;
    std::array<HolderFrame*, 2> Picture1{};
    std::array<QScrollBar*, 2> PicV{};
    std::array<SurfaceView*, 2> Master{};
    ClickableLabel* Label5 = nullptr;
    QFrame* Line3 = nullptr;
    ClickableLabel* Label3 = nullptr;
    ClickableLabel* Label2 = nullptr;
    ClickableLabel* Label1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line1 = nullptr;
    ClickableLabel* Wlabel = nullptr;

    // One action per command: its button and its menu entry trigger it and follow its enabled
    // state. END and File > End are both mnend.
    QAction* actionDraw = nullptr;    // Command1
    QAction* actionPreview = nullptr; // Command4
    QAction* actionSave = nullptr;    // Command2
    QAction* actionConvert = nullptr; // Command5

    QMenu* mnfile = nullptr;
    QAction* mnopen = nullptr;
    QAction* mnsaveto = nullptr;
    QAction* mnframesfolder = nullptr;
    QAction* mnexport = nullptr;
    QAction* mnafresh = nullptr; // Start Afresh
    QAction* mnend = nullptr;
    // Picture: how the masters show their pictures, one checkable entry each, in PictureFit's order
    // (Stretch, Fit, Fill), of which one is checked
    QMenu* mnpicture = nullptr;
    std::array<QAction*, 3> mnfit{};
    QMenu* mnh = nullptr;
    QAction* mnhelp = nullptr;
    QAction* mnabout = nullptr;
};

} // namespace transfold::app
