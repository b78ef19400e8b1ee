// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_name_delegate.h"

#include <utility>

#include <QFileInfo>

namespace loopsmith {

FrameNameDelegate::FrameNameDelegate(PathOfRow pathOf, QObject* parent)
    : FrameRowDelegate(Qt::DisplayRole, parent),
      m_pathOf(std::move(pathOf))
{}

QString ShownFrameName(const QString& displayPath, const QString& fullPath)
{
    const QString name = QFileInfo(fullPath).fileName();
    if (name.isEmpty() || displayPath.endsWith(name)) {
        return displayPath;
    }
    return name;
}

void FrameNameDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    FrameRowDelegate::initStyleOption(option, index);
    option->text = ShownFrameName(option->text, m_pathOf(index.row()));
}

} // namespace loopsmith
