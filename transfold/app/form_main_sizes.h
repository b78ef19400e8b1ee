// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// formMain at any size from its written one up: the masters' holders take the extra width and
// height, the thumbnails' and the preview's frames the extra width and, with the bottom row, follow
// the bottom edge, so that more of the masters shows above them; the top row stays as written.
#include <array>

#include <QRect>
#include <QSize>

#include "transfold/app/form_main_widgets.h"

namespace transfold::app {

// The inner area as the window's layout writes it, and the smallest it may be.
inline constexpr QSize kWrittenInnerSize{754, 549};
// From this inner width on the two holders lie side by side: the right one no longer covers the
// left one, whatever the masters' width (up to the slider's 420, with their scroll bars).
inline constexpr int kSideBySideWidth = 863;

// Where Picture1(0) and Picture1(1) lie in an inner area of `inner` (taken as at least
// kWrittenInnerSize). At the written size, as written: (0, 80) and (321, 80), 430 x 417 each. Up
// to kSideBySideWidth the right holder keeps its distance from the right edge, so the overlap
// shrinks; from there the two share the width; both take the extra height.
std::array<QRect, 2> HolderPlaces(QSize inner);

// Places the elements that follow the inner area's size. At kWrittenInnerSize every element is
// where the layout writes it.
void ArrangeForSize(const FormMainWidgets& w, QSize inner);

} // namespace transfold::app
