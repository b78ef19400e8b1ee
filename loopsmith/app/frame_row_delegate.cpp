// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_row_delegate.h"

#include <QAbstractItemView>

namespace loopsmith {

// Lets the base class fill in the style option, then puts in the text of the view's own role and,
// under single selection, takes the selected look from rows other than the current one.
FrameRowDelegate::FrameRowDelegate(int textRole, QObject* parent)
    : QStyledItemDelegate(parent),
      m_role(textRole)
{}

void FrameRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // For the display role the base class has set the text already.
    if (m_role != Qt::DisplayRole) {
        option->text = index.data(m_role).toString();
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (view != nullptr && view->selectionMode() == QAbstractItemView::SingleSelection &&
        index != view->currentIndex()) {
        option->state &= ~QStyle::State_Selected;
    }
}

} // namespace loopsmith
