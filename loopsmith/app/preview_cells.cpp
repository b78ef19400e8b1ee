// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/preview_cells.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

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
    updateMinimum();
}

const std::array<QColor, 6>& PreviewCells::backgrounds()
{
    // the preview page's table, row by row
    static const std::array<QColor, 6> kColors = {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00),
                                                  QColor(0x80, 0x80, 0x80), QColor(0xFF, 0x00, 0x00),
                                                  QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF)};
    return kColors;
}

void PreviewCells::setImage(const QImage& image)
{
    m_image = image;
    makeRoomFor(image.size());
    update();
}

void PreviewCells::makeRoomFor(QSize size)
{
    const QSize grown = m_largest.expandedTo(size);
    if (grown != m_largest) {
        m_largest = grown;
        updateMinimum();
        updateGeometry();
        emit scaleChanged();
    }
}

void PreviewCells::setZoom(int percent)
{
    m_zoom = percent <= kFit ? kFit : std::max(100, percent / 100 * 100);
    updateMinimum();
    updateGeometry();
    update();
    emit scaleChanged();
}

void PreviewCells::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit scaleChanged();
}

// At a zoom the cells never shrink below what the picture needs, so that a scroll area
// around them shows scroll bars instead of cutting the picture.
void PreviewCells::updateMinimum()
{
    setMinimumSize(m_zoom == kFit ? QSize(kSmallest * kColumns, kSmallest * kRows) : sizeHint());
}

QRect PreviewCells::cellRect(int index) const
{
    const int width = this->width() / kColumns;
    const int height = this->height() / kRows;
    return {(index % kColumns) * width, (index / kColumns) * height, width, height};
}

QSize PreviewCells::cellSize() const
{
    const int scale = m_zoom == kFit ? 1 : m_zoom / 100;
    return {std::max(m_largest.width() * scale + 2 * kMargin, kSmallest),
            std::max(m_largest.height() * scale + 2 * kMargin, kSmallest)};
}

QSize PreviewCells::sizeHint() const
{
    const QSize cell = cellSize();
    return {cell.width() * kColumns, cell.height() * kRows};
}

QSize PreviewCells::minimumSizeHint() const
{
    return minimumSize();
}

QSize PreviewCells::shownSize(QSize cell) const
{
    if (m_zoom != kFit) {
        return m_image.size() * (m_zoom / 100);
    }
    // pixel for pixel where the cell holds it, else scaled down to fit
    const QSize room = cell - QSize(2 * kMargin, 2 * kMargin);
    QSize shown = m_image.size();
    if (shown.width() > room.width() || shown.height() > room.height()) {
        shown.scale(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    }
    return shown;
}

double PreviewCells::shownScale() const
{
    if (m_zoom != kFit) {
        return m_zoom / 100.0;
    }
    if (m_largest.isEmpty()) {
        return 1.0;
    }
    const QSize room = cellRect(0).size() - QSize(2 * kMargin, 2 * kMargin);
    return std::min({1.0, double(std::max(room.width(), 1)) / m_largest.width(),
                     double(std::max(room.height(), 1)) / m_largest.height()});
}

void PreviewCells::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QRect cell = cellRect(i);
        if (!cell.intersects(event->rect())) {
            continue;
        }
        painter.fillRect(cell, backgrounds()[static_cast<std::size_t>(i)]);
        if (m_image.isNull()) {
            continue;
        }
        const QSize shown = shownSize(cell.size());
        QRect place(QPoint(0, 0), shown);
        place.moveCenter(cell.center());
        painter.setClipRect(cell);
        if (shown == m_image.size()) {
            painter.drawImage(place.topLeft(), m_image);
        } else {
            // whole-number zooms show each pixel as a square of pixels; only a picture fitted
            // into a smaller cell is smoothed
            painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom == kFit);
            painter.drawImage(place, m_image);
        }
        painter.setClipping(false);
    }
}

} // namespace loopsmith
