// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/surface_view.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "transfold/core/surface.h"

namespace transfold::app {

// Paints an engine surface into a widget sized to it plus the border, and turns mouse events into
// signals in surface pixels. Drawing on the surface alone changes nothing on screen: sync() must
// follow, which compares the surface's revision with the last one shown and schedules a repaint
// when they differ. A press only records whether the left button went down; the release decides
// whether that was a click.
SurfaceView::SurfaceView(const Surface* surface, int border, QWidget* parent)
    : QWidget(parent),
      m_surface(surface),
      m_border(border)
{
    setAttribute(Qt::WA_OpaquePaintEvent, border == 0);
    sync();
}

void SurfaceView::sync()
{
    const QSize outer(m_surface->width() + 2 * m_border, m_surface->height() + 2 * m_border);
    if (size() != outer) {
        resize(outer);
    }
    // The shown revision starts at the largest 64-bit value, so the constructor's sync() takes
    // this branch for a surface at a low revision.
    if (m_surface->revision() != m_shownRevision) {
        m_shownRevision = m_surface->revision();
        update();
    }
}

void SurfaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_border > 0) {
        painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    }
    painter.drawImage(QPoint(m_border, m_border), m_surface->qimage());
}

// A position between pixels (a scaled screen reports halves) lies in the pixel it falls in, so it
// is floored, never rounded to the next one.
QPoint SurfaceView::inner(const QMouseEvent* event) const
{
    const QPointF at = event->position();
    return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))) -
           QPoint(m_border, m_border);
}

void SurfaceView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved(inner(event));
    event->accept();
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    // Sent for the release of whichever button, and before clicked().
    emit pointerReleased(inner(event));
    if (click) {
        emit clicked();
    }
    event->accept();
}

} // namespace transfold::app
