// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One undo step of the frame list: the list before and after a change. The change has been
// made when the step is pushed, so its first redo does nothing; later ones restore `after`,
// an undo restores `before`. Steps of one delay edit (the same nonzero `edit`) merge into one.
#include <functional>

#include <QUndoCommand>

#include "loopsmith/app/frame_list_state.h"

namespace loopsmith {

class FrameListChange : public QUndoCommand {
public:
    // `restore` puts a state back into the lists; it must outlive the step.
    FrameListChange(FrameListState before, FrameListState after, int edit,
                    std::function<void(const FrameListState&)> restore);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    FrameListState m_before;
    FrameListState m_after;
    int m_edit;
    bool m_made = true; // the change is in the lists already
    std::function<void(const FrameListState&)> m_restore;
};

} // namespace loopsmith
