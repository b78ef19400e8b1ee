// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hover pictures for a list of GIF files: a hover over a row shows the list's own tooltip (or
// the row's) together with the row's file as GifHoverTip describes it.
#include <functional>

#include <QObject>

#include "loopsmith/app/gif_hover_tip.h"

class QAbstractItemView;

namespace loopsmith {

class ListHoverTips : public QObject {
    Q_OBJECT
public:
    // The full path of the file at `row`, as the file system's own bytes; empty when the row
    // names none.
    using PathOfRow = std::function<QByteArray(int row)>;

    // Watches the hovers over `list`, which owns this object. A hover over no row, or over a
    // row whose path is empty, shows what the list would show without it.
    ListHoverTips(QAbstractItemView* list, PathOfRow pathOf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_list;
    PathOfRow m_pathOf;
    GifHoverTip m_tips;
};

} // namespace loopsmith
