// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How List2 draws a row: its display path, unless that has lost the end of the file's name (a
// name too long for the display budget is cut at its end); then the file's whole name, which
// the view elides in the middle, so that what is drawn always ends with the name.
#include <functional>

#include "loopsmith/app/frame_row_list.h"

namespace loopsmith {

// The text drawn for a row that shows `displayPath` for the file at `fullPath`.
QString ShownFrameName(const QString& displayPath, const QString& fullPath);

class FrameNameDelegate : public FrameRowDelegate {
    Q_OBJECT
public:
    // The full path of the file at `row`; empty when the row names none.
    using PathOfRow = std::function<QString(int row)>;

    // Draws the rows of the list that owns this object; `pathOf` gives each row's full path.
    FrameNameDelegate(PathOfRow pathOf, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    PathOfRow m_pathOf;
};

} // namespace loopsmith
