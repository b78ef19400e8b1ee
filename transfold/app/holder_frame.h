// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A master's holder Picture1(i): a bordered, fixed viewport that clips what it holds and takes
// dropped files (for itself and for everything inside it).
#include <QFrame>
#include <QStringList>

class QMimeData;

#include "transfold/app/click_widgets.h"

namespace transfold::app {

class HolderFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;

    explicit HolderFrame(QWidget* parent);

    // The area inside the border; the holder's elements are its children, placed in its pixels.
    QWidget* viewport() const { return m_viewport; }

signals:
    void clicked();
    void filesDropped(const QStringList& paths);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The local files of a drop, in the order they were dropped (other addresses are left out), as
    // NameFromNative reads the bytes their addresses name.
    static QStringList LocalFiles(const QMimeData* data);

    QWidget* m_viewport;
    ClickTracker m_click;
};

} // namespace transfold::app
