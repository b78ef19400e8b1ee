// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common ground of the frame lists that the user clicks: the focus mark means the current
// entry, so taking the keyboard focus never makes one up; and what the list shows is repainted
// whole whenever its rows, texts, selection, focus mark or scrolling change.
#include <QListWidget>

namespace loopsmith {

class FrameRowList : public QListWidget {
    Q_OBJECT
public:
    explicit FrameRowList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace loopsmith
