// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/image_holder.h"

#include <QMouseEvent>
#include <QPainter>

namespace transfold::app {

// Shows one picture at its own size and reports a press and release that the click tracker accepts
// as clicked().
ImageHolder::ImageHolder(QWidget* parent) : QWidget(parent) {}

void ImageHolder::setPicture(const Picture& picture)
{
    m_picture = picture;
    if (!picture.isNull()) {
        resize(picture.width(), picture.height());
    }
    // A resize to the same size repaints nothing, so a new picture of equal size, or a null one,
    // needs this call to replace the old pixels.
    update();
}

void ImageHolder::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture.image());
}

void ImageHolder::mousePressEvent(QMouseEvent* event)
{
    m_click.press(event);
    event->accept();
}

void ImageHolder::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(event, this)) {
        emit clicked();
    }
    event->accept();
}

} // namespace transfold::app
