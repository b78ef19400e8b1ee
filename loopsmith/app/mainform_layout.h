// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds every element of mainform at its place, size, text, colour and stacking order in the
// window's layout.
#include "loopsmith/app/mainform_widgets.h"

class QWidget;

namespace loopsmith {

// Gives `window` its fixed size, palette and font, fills it and returns the elements, which
// `window` owns. Nothing is wired: the initial texts and states are set before any handler
// exists, the browser shows no folder yet, and the toolbar holds no commands yet.
MainformWidgets BuildMainform(QWidget* window);

} // namespace loopsmith
