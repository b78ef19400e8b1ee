// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button of the window's toolbar: a 16 x 16 icon above its caption, 28 pixels high in all,
// showing one command's action.
#include <QToolButton>

namespace loopsmith {

class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    // Shows the icon and text of `command` (which must outlive the button), triggers it when
    // clicked and is enabled while it is.
    ToolbarButton(QAction* command, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace loopsmith
