// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/list_hover_tips.h"

#include <utility>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace loopsmith {

// Intercepts tooltip events on a list's viewport before the list handles them. The filter turns
// the hover position into a row, the row into a path through m_pathOf, and has m_tips build the
// text to show. The list is this object's parent, so m_list outlives the filter's use of it.
ListHoverTips::ListHoverTips(QAbstractItemView* list, PathOfRow pathOf)
    : QObject(list),
      m_list(list),
      m_pathOf(std::move(pathOf))
{
    setObjectName(QStringLiteral("HoverTips"));
    // a list's tooltip events arrive at its viewport
    list->viewport()->installEventFilter(this);
}

bool ListHoverTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != m_list->viewport()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex item = m_list->indexAt(help->pos());
    if (!item.isValid()) {
        return false;
    }
    const QByteArray path = m_pathOf(item.row());
    if (path.isEmpty()) {
        return false;
    }
    const QString own = item.data(Qt::ToolTipRole).toString();
    const QString text = own.isEmpty() ? m_list->toolTip() : own;
    // The row's rectangle, in viewport coordinates, bounds the tip: it goes away once the pointer
    // leaves the row.
    QToolTip::showText(help->globalPos(), m_tips.tipFor(path, text), m_list->viewport(),
                       m_list->visualRect(item));
    return true;
}

} // namespace loopsmith
