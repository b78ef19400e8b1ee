// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds every element of formMain at its place, size, text, colour and stacking order in the
// window's layout.
#include <array>

#include <QString>

#include "transfold/app/form_main_widgets.h"

class QMainWindow;

namespace transfold {
class Studio;
class Surface;
} // namespace transfold

namespace transfold::app {

// The surfaces that the window's surface elements show.
struct FormMainSurfaces {
    const Studio* studio = nullptr; // Master(0), Master(1), drop holders, captions
    std::array<const Surface*, 2> colorBar{};
    const Surface* preView = nullptr;
};

// Fills `window` (menus, and the inner area as its central widget) and returns the elements, each
// named (objectName) as the window's layout names it: "Command1", "Master(0)", "AniImage(8)", the
// window "formMain" and its inner area "inner". Nothing is wired; the initial texts are set
// before any handler exists.
FormMainWidgets BuildFormMain(QMainWindow* window, const FormMainSurfaces& surfaces);

// The objectName of element `index` of an indexed pair or row, as "Master(1)".
QString ElementName(const char* name, int index);

} // namespace transfold::app
