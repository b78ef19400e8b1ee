// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common ground of the frame views List1, List2 and ListTime: each shows one role of the
// frame model's rows and shares the one FrameSelection. The focus mark means the current entry,
// so taking the keyboard focus never makes one up; and what the view shows is repainted whole
// whenever its rows, texts, selection, focus mark or scrolling change.
#include <QListView>

namespace loopsmith {

class FrameSelection;

class FrameRowList : public QListView {
    Q_OBJECT
public:
    // Shows `textRole` of each row (Qt::DisplayRole, or a role of FrameModel).
    explicit FrameRowList(int textRole, QWidget* parent = nullptr);

    // Also repaints the view whole on each change of the selection.
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    // The frames' selection this view shares; null until the frame list has set it.
    FrameSelection* frames() const;
    // Tells the frames' selection that the user's gesture chose the current row.
    void reportChoice();
    int count() const;
    int currentRow() const;
};

} // namespace loopsmith
