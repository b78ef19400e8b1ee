// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds every element of mainform at its place, size, text, colour and stacking order in the
// window's layout.
#include "loopsmith/app/mainform_widgets.h"

class QFont;
class QSize;
class QWidget;

namespace loopsmith {

// Gives `window` its size (the written one, also its smallest), palette and font, fills it and returns the
// elements, which `window` owns. Nothing is wired: the initial texts and states are set before any handler
// exists, the browser shows no folder yet, and the toolbar holds no commands yet.
MainformWidgets BuildMainform(QWidget* window);

// The window's face: 9 points at 96 dots per inch, in a face that holds the Japanese captions.
// The program gives it to its dialogs, menus and tooltips as well.
QFont WindowFont();

// Places the elements of `ui` for a window whose client area is `client`: at the written size
// each stands at its written place; the extra height goes to the file list and the three frame
// lists, the extra width to the frame list, and the rest keeps its place relative to its corner.
void PlaceMainform(const MainformWidgets& ui, QSize client);

} // namespace loopsmith
