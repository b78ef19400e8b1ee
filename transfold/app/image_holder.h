// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image holder (a frame slot, a drop holder): one picture, shown at (0, 0); the holder takes the
// picture's size. The empty picture shows nothing and leaves the holder's size as it was.
#include <QWidget>

#include "transfold/app/click_widgets.h"
#include "transfold/core/picture.h"

namespace transfold::app {

class ImageHolder : public QWidget {
    Q_OBJECT
public:
    explicit ImageHolder(QWidget* parent);

    const Picture& picture() const { return m_picture; }
    void setPicture(const Picture& picture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Picture m_picture;
    ClickTracker m_click;
};

} // namespace transfold::app
