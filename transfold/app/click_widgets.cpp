// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/click_widgets.h"

namespace transfold::app {

// press() remembers whether the latest press was a left one, and release() reports a click for a
// left release inside the widget, disarming the tracker either way.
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

} // namespace transfold::app
