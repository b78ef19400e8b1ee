// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The elements of mainform under the names of the window's layout.
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace loopsmith {

class DelayList;
class DriveList;
class DropList;
class FolderList;
class FrameRowList;
class GifFileList;
class StatusClock;
class ToolbarButton;

// Plain pointers that own nothing: BuildMainform gives the elements to its window, so a copy of
// this struct names the same elements and must not be used after they are destroyed.
struct MainformWidgets {
    QToolBar* Toolbar1 = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    GifFileList* File1 = nullptr;
    // Make pairs rows by number, taking row n here as the delay of row n in List1, so this list
    // needs a row for every frame.
    DelayList* ListTime = nullptr;
    DropList* List2 = nullptr;
    FrameRowList* List1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label1 = nullptr;
    StatusClock* StatusBar1 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace loopsmith
