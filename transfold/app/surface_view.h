// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a drawing surface of the engine at (border, border), the widget sized to fit it.
#include <cstdint>

#include <QWidget>

namespace transfold {
class Surface;
}

namespace transfold::app {

class SurfaceView : public QWidget {
    Q_OBJECT
public:
    // `surface` must outlive the view; border is 0 or the width of a plain dark frame around it.
    SurfaceView(const Surface* surface, int border, QWidget* parent);

    // Takes the surface's size (plus the border) and repaints when its pixels have changed.
    void sync();

signals:
    void clicked();
    // Pointer positions in the surface's pixels (outside the surface while a button is held).
    void pointerMoved(QPoint at);
    void pointerReleased(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint inner(const QMouseEvent* event) const;

    const Surface* m_surface;
    int m_border;
    std::uint64_t m_shownRevision = ~std::uint64_t{0};
    bool m_pressed = false;
};

} // namespace transfold::app
