// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `ListTime`: the delay texts, extended selection. It reports a click (plain, Shift or Ctrl)
// once the selection and the focus mark are where the click put them, likewise a key that
// moved them, and a move of the focus mark by the program.
#include <optional>

#include <QPersistentModelIndex>

#include "loopsmith/app/frame_row_list.h"

namespace loopsmith {

class DelayList : public FrameRowList {
    Q_OBJECT
public:
    explicit DelayList(QWidget* parent = nullptr);

    QList<int> selectedRows() const;

signals:
    void rowClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void extendTo(int row);
    // The move of Shift with an arrow, Home, End or a page key.
    static std::optional<CursorAction> shiftMove(const QKeyEvent* event);

    // Shift+click selects from here: the row that last took the focus mark other than by a
    // Shift+click, whether the user or the program put it there.
    QPersistentModelIndex m_anchor;
    bool m_extending = false;    // a Shift+click is being handled here, not by the view
    bool m_pressedOnRow = false; // a left press on a row, reported as a click on release
    bool m_ignoredPress = false; // a press that selects nothing: below the rows, or not the left button
    bool m_inUserEvent = false;
};

} // namespace loopsmith
