#pragma once
// The common ground of the frame lists that the user clicks: the focus mark means the current
// entry, so taking the keyboard focus never makes one up.
#include <QListWidget>

namespace loopsmith {

class FrameRowList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace loopsmith
