#include "transfold/app/click_widgets.h"

#include <QMouseEvent>

namespace transfold::app {

void ClickTracker::press(const QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

bool ClickTracker::release(const QMouseEvent* event, const QWidget* widget)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       widget->rect().contains(event->position().toPoint());
    m_pressed = false;
    return click;
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_click.press(event);
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(event, this))
        emit clicked();
    event->accept();
}

void ClickableGroupBox::mousePressEvent(QMouseEvent* event)
{
    m_click.press(event);
    event->accept();
}

void ClickableGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(event, this))
        emit clicked();
    event->accept();
}

void FormBackground::mousePressEvent(QMouseEvent* event)
{
    m_click.press(event);
    event->accept();
}

void FormBackground::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(event, this))
        emit clicked();
    event->accept();
}

} // namespace transfold::app
