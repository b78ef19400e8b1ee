// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `ListTime`: the delay texts, extended selection. A click (plain, Shift or Ctrl), or a key
// that moved the focus mark or the selection, is reported to the frames' selection once the
// selection and the focus mark are where it put them.
#include <optional>

#include <QPersistentModelIndex>

#include "loopsmith/app/frame_row_list.h"

namespace loopsmith {

class DelayList : public FrameRowList {
    Q_OBJECT
public:
    explicit DelayList(QWidget* parent = nullptr);

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void extendTo(int row);
    QList<int> selectedRows() const;
    // The move of Shift with an arrow, Home, End or a page key.
    static std::optional<CursorAction> shiftMove(const QKeyEvent* event);

    // Shift+click selects from here: the row that last took the focus mark other than by a
    // Shift+click, whether the user or the program put it there.
    QPersistentModelIndex m_anchor;
    bool m_extending = false;    // a Shift+click is being handled here, not by the view
    bool m_pressedOnRow = false; // a left press on a row, reported as a click on release
    bool m_ignoredPress = false; // a press that selects nothing: below the rows, or not the left button
};

} // namespace loopsmith
