// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frame list holds at one moment, as an undo step restores it: each row's full path
// and delay text, the current row and the selected delay rows.
#include <QList>
#include <QStringList>

namespace loopsmith {

struct FrameListState {
    QStringList paths;
    QStringList delays;
    int current = -1;          // -1: no row
    QList<int> selectedDelays; // rows selected in ListTime

    // The same frames in the same order with the same delays; where the focus is does not count.
    bool sameFrames(const FrameListState& other) const
    {
        return paths == other.paths && delays == other.delays;
    }
};

} // namespace loopsmith
