// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/list_hover_tips.h"

#include <utility>

#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

namespace loopsmith {

// Filters the events of a list's viewport and answers a tooltip event with the GifHoverTip text
// for the row under the pointer. An event that it does not answer goes on to the list, which shows
// its own tooltip. The list is its parent and destroys it, so m_list stays valid as long as the
// filter lives.
ListHoverTips::ListHoverTips(QListWidget* list, PathOfRow pathOf)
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
    const QListWidgetItem* item = m_list->itemAt(help->pos());
    if (item == nullptr) {
        return false;
    }
    const QString path = m_pathOf(m_list->row(item));
    if (path.isEmpty()) {
        return false;
    }
    const QString text = item->toolTip().isEmpty() ? m_list->toolTip() : item->toolTip();
    // The row's rectangle bounds the tip: Qt hides it once the pointer leaves that row.
    QToolTip::showText(help->globalPos(), m_tips.tipFor(path, text), m_list->viewport(),
                       m_list->visualItemRect(item));
    return true;
}

} // namespace loopsmith
