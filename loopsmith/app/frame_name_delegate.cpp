// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_name_delegate.h"

#include <utility>

#include <QAbstractItemView>
#include <QStyle>

#include "loopsmith/app/std_text.h"
#include "loopsmith/core/fitted_path.h"

namespace loopsmith {

FrameNameDelegate::FrameNameDelegate(PathOfRow pathOf, QObject* parent)
    : FrameRowDelegate(Qt::DisplayRole, parent),
      m_pathOf(std::move(pathOf))
{}

QString ShownFrameName(const QString& fullPath, int width, const QFontMetrics& metrics)
{
    const TextWidth widthOf = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromStd(std::string(text)));
    };
    return FromStd(FitPath(ToStd(fullPath), width, widthOf));
}

// The row's text area is the part of the row inside the view's viewport (a row may reach past
// it), less the style's text margin on each side; a size hint has no row yet and takes the
// viewport's width, so that rows are never laid out wider than the list.
void FrameNameDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    FrameRowDelegate::initStyleOption(option, index);
    const QString fullPath = m_pathOf(index.row());
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (fullPath.isEmpty() || view == nullptr) {
        return;
    }
    const int shown = view->viewport()->width();
    int width =
        option->rect.isValid() ? std::min(option->rect.right() + 1, shown) - option->rect.left() : shown;
    const QStyle* style = view->style();
    width -= 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    option->text = ShownFrameName(fullPath, width, option->fontMetrics);
}

} // namespace loopsmith
