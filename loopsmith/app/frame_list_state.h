// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frame list holds at one moment, as an undo step restores it: the model's rows, the
// current row and the selected delay rows.
#include <vector>

#include <QList>

#include "loopsmith/app/frame_model.h"

namespace loopsmith {

struct FrameListState {
    std::vector<FrameRow> rows;
    int current = -1;          // -1: no row
    QList<int> selectedDelays; // rows selected in ListTime

    // The same frames in the same order with the same delays; where the focus is does not count.
    bool sameFrames(const FrameListState& other) const { return rows == other.rows; }
};

} // namespace loopsmith
