// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Elements that take clicks: a click is a left press and release inside the element.
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "transfold/app/titled_frame.h"

namespace transfold::app {

// Remembers a left press so that the matching release inside the widget counts as a click.
class ClickTracker {
public:
    void press(const QMouseEvent* event);
    bool release(const QMouseEvent* event, const QWidget* widget);

private:
    bool m_pressed = false;
};

// Carries the clicked() signal of a Clickable element (a template cannot declare signals itself).
class ClickNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void clicked();
};

// A widget that takes its own clicks instead of passing them to the window beneath:
// connect to clicks(), &ClickNotifier::clicked.
template <class Base>
class Clickable : public Base {
public:
    using Base::Base;

    const ClickNotifier* clicks() const { return &m_notifier; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_click.press(event);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_click.release(event, this)) {
            emit m_notifier.clicked();
        }
        event->accept();
    }

private:
    ClickTracker m_click;
    ClickNotifier m_notifier;
};

// A label whose clicks are its own, not the window's.
using ClickableLabel = Clickable<QLabel>;
using ClickableGroupBox = Clickable<TitledFrame>;
// The window's inner area: a click on its own background (no element under the pointer).
using FormBackground = Clickable<QWidget>;

} // namespace transfold::app
