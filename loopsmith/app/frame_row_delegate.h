// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the frame views List1, List2 and ListTime draw their rows.
#include <QStyledItemDelegate>

namespace loopsmith {

// How a frame view draws a row: the text of its role; and, in a view of single selection
// (List1, List2), only the current row as selected, while ListTime shows every selected delay
// row of the shared selection.
class FrameRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FrameRowDelegate(int textRole, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_role;
};

} // namespace loopsmith
