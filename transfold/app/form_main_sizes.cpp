// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/form_main_sizes.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "transfold/app/click_widgets.h"
#include "transfold/app/holder_frame.h"

namespace transfold::app {

namespace {

// Turns the inner area's size into the geometry of the elements that follow it. ArrangeForSize
// raises the size to at least kWrittenInnerSize, measures the extra width and height against it,
// takes the two holders' rectangles from HolderPlaces and adds the extras to the written
// coordinates of the rest. Neither function keeps state: each call starts from the written
// numbers, so repeated resizes do not add up.
constexpr int kHolderTop = 80;
constexpr int kHolderWidth = 430;
constexpr int kHolderHeight = 417;
constexpr int kRightHolderLeft = 321;
constexpr int kRightMargin = kWrittenInnerSize.width() - (kRightHolderLeft + kHolderWidth); // 3
constexpr int kScrollBarWidth = 17;

} // namespace

std::array<QRect, 2> HolderPlaces(QSize inner)
{
    const QSize size = inner.expandedTo(kWrittenInnerSize);
    const int extraHeight = size.height() - kWrittenInnerSize.height();
    const int height = kHolderHeight + extraHeight;
    // The overlap shrinks to nothing just as the branch ends: at 862 the right holder lies at 321
    // + 108 = 429, one pixel over the left one's 430; at 863 the split below gives 860 / 2 = 430
    // each, so the layout does not jump.
    if (size.width() < kSideBySideWidth) {
        const int extraWidth = size.width() - kWrittenInnerSize.width();
        return {QRect(0, kHolderTop, kHolderWidth, height),
                QRect(kRightHolderLeft + extraWidth, kHolderTop, kHolderWidth, height)};
    }
    const int shared = size.width() - kRightMargin;
    const int left = shared / 2;
    // The right holder takes the odd pixel: at 864, 861 is split into 430 and 431, and the margin
    // of 3 stays.
    return {QRect(0, kHolderTop, left, height), QRect(left, kHolderTop, shared - left, height)};
}

void ArrangeForSize(const FormMainWidgets& w, QSize inner)
{
    const QSize size = inner.expandedTo(kWrittenInnerSize);
    const int dw = size.width() - kWrittenInnerSize.width();
    const int dh = size.height() - kWrittenInnerSize.height();
    const std::array<QRect, 2> holders = HolderPlaces(size);
    for (int i = 0; i < 2; ++i) {
        w.Picture1[i]->setGeometry(holders[i]);
        // the left holder's bar at its left edge, the right one's at its right edge
        const int inside = holders[i].width() - 2 * HolderFrame::kBorder;
        // Measured within the holder's borders; the right bar ends one pixel short of that width.
        const int barLeft = i == 0 ? 0 : inside - kScrollBarWidth - 1;
        w.PicV[i]->setGeometry(barLeft, 0, kScrollBarWidth, kHolderHeight - 1 + dh);
    }
    // the thumbnails and the preview go down with the bottom edge, so that the extra height shows
    // more of the masters above them
    w.Frame4->setGeometry(0, 160 + dh, 753 + dw, 337);
    w.Frame1->setGeometry(0, 168 + dh, 753 + dw, 345);
    w.Framepic->setGeometry(8, 16, 737 + dw, 313);
    w.Label4->setGeometry(0, 328, 746 + dw, 19);
    w.Line3->setGeometry(4, 0, 749 + dw, 1);
    w.Line2->setGeometry(17, 179 + dh, 721 + dw, 2);
    w.Line1->setGeometry(16, 176 + dh, 721 + dw, 2);
    const auto bottom = [dh](QWidget* element, int x, int y, int width, int height) {
        element->setGeometry(x, y + dh, width, height);
    };
    bottom(w.Command4, 8, 520, 81, 25);
    bottom(w.Label3, 232, 528, 41, 17);
    bottom(w.Combo1, 272, 520, 129, 20);
    bottom(w.Command1, 408, 520, 81, 23);
    bottom(w.Command2, 496, 520, 81, 23);
    bottom(w.Command5, 584, 520, 81, 23);
    bottom(w.Command3, 672, 520, 81, 23);
}

} // namespace transfold::app
