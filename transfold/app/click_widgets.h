#pragma once
// Elements whose design has a click event: a click is a left press and release inside the element.
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace transfold::app {

// Remembers a left press so that the matching release inside the widget counts as a click.
class ClickTracker {
public:
    void press(const QMouseEvent* event);
    bool release(const QMouseEvent* event, const QWidget* widget);

private:
    bool m_pressed = false;
};

// A label that takes its clicks (the design's labels do not pass them to the window).
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker m_click;
};

class ClickableGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker m_click;
};

// The window's inner area: a click on its own background (no element under the pointer).
class FormBackground : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker m_click;
};

} // namespace transfold::app
