// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_list_change.h"

#include <utility>

namespace loopsmith {

namespace {

// QUndoStack merges only steps of one id; -1 is never merged.
constexpr int kDelayEditId = 1;

} // namespace

FrameListChange::FrameListChange(FrameListState before, FrameListState after, int edit,
                                 std::function<void(const FrameListState&)> restore)
    : m_before(std::move(before)),
      m_after(std::move(after)),
      m_edit(edit),
      m_restore(std::move(restore))
{}

void FrameListChange::undo()
{
    m_restore(m_before);
}

void FrameListChange::redo()
{
    // QUndoStack calls redo at once when a step is pushed; the flag takes up that one call, and
    // clearing it lets the redo after an undo through.
    if (m_made) {
        m_made = false;
        return;
    }
    m_restore(m_after);
}

int FrameListChange::id() const
{
    return m_edit != 0 ? kDelayEditId : -1;
}

bool FrameListChange::mergeWith(const QUndoCommand* other)
{
    // The cast relies on the stack offering only commands whose id equals this one's, so no other
    // command class on it may use the id 1.
    const auto* later = static_cast<const FrameListChange*>(other);
    if (later->m_edit != m_edit) {
        return false;
    }
    // m_before stays as it was: delay edits from 10 to 12 and from 12 to 125 become one step,
    // whose undo gives 10.
    m_after = later->m_after;
    return true;
}

} // namespace loopsmith
