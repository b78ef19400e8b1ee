// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How List2 draws a row: the frame's full path fitted into the row's width, the folder part
// shortened first, so that what is drawn always ends with the whole file name unless the name
// alone is wider than the row (then the name loses its middle).
#include <functional>

#include <QFontMetrics>

#include "loopsmith/app/frame_row_list.h"

namespace loopsmith {

// The text drawn for the file at `fullPath` in a row whose text may take `width` pixels of
// `metrics`' face.
QString ShownFrameName(const QString& fullPath, int width, const QFontMetrics& metrics);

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
