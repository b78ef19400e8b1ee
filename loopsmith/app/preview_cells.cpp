// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/preview_cells.h"

#include <algorithm>

#include <QPainter>

namespace loopsmith {
namespace {

// Paints one image over a grid of coloured cells and tells the layout how much room it would like.
// setImage stores the image and schedules a repaint; paintEvent then takes its geometry from
// cellRect, which divides the widget's actual size. The size hints work the other way, from the
// largest image so far to a wished-for widget size.
constexpr int kColumns = 2;
constexpr int kRows = 3;
constexpr int kMargin = 12;   // space around the picture inside its cell
constexpr int kSmallest = 64; // a cell's least width and height

} // namespace

PreviewCells::PreviewCells(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewCells"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

const std::array<QColor, 6>& PreviewCells::backgrounds()
{
    // the preview page's table, row by row
    static const std::array<QColor, 6> kColors = {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00),
                                                  QColor(0x80, 0x80, 0x80), QColor(0xFF, 0x00, 0x00),
                                                  QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF)};
    return kColors;
}

// Width and height grow separately and never shrink: 100x40 followed by 60x80 gives 100x80. The
// layout is told just when that size changes, so playing frames of one size does not disturb it.
void PreviewCells::setImage(const QImage& image)
{
    m_image = image;
    const QSize grown = m_largest.expandedTo(image.size());
    if (grown != m_largest) {
        m_largest = grown;
        updateGeometry();
    }
    update();
}

QRect PreviewCells::cellRect(int index) const
{
    const int width = this->width() / kColumns;
    const int height = this->height() / kRows;
    return {(index % kColumns) * width, (index / kColumns) * height, width, height};
}

// For a largest picture of 100x80 this gives 124x104, and sizeHint 248x312. Before the first
// picture m_largest is -1x-1, and the floor of 64 applies.
QSize PreviewCells::cellSize() const
{
    return {std::max(m_largest.width() + 2 * kMargin, kSmallest),
            std::max(m_largest.height() + 2 * kMargin, kSmallest)};
}

QSize PreviewCells::sizeHint() const
{
    const QSize cell = cellSize();
    return {cell.width() * kColumns, cell.height() * kRows};
}

QSize PreviewCells::minimumSizeHint() const
{
    return {kSmallest * kColumns, kSmallest * kRows};
}

void PreviewCells::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QRect cell = cellRect(i);
        painter.fillRect(cell, backgrounds()[static_cast<std::size_t>(i)]);
        if (m_image.isNull()) {
            continue;
        }
        // pixel for pixel where the cell holds it, else scaled down to fit
        const QSize room = cell.size() - QSize(2 * kMargin, 2 * kMargin);
        QSize shown = m_image.size();
        if (shown.width() > room.width() || shown.height() > room.height()) {
            // A 100x50 picture in a 64x64 cell has 40x40 of room and is drawn at 40x20. A cell
            // under the two margins makes the room negative, hence the floor of 1x1.
            shown.scale(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
        }
        QRect place(QPoint(0, 0), shown);
        place.moveCenter(cell.center());
        if (shown == m_image.size()) {
            painter.drawImage(place.topLeft(), m_image);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(place, m_image);
        }
    }
}

} // namespace loopsmith
