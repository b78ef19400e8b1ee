// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six cells of the preview: one picture shown centred over each background colour of the
// preview page (white, black, grey, red, green and blue, two to a row), at a zoom of 100 %,
// 200 %, 300 % … or fitted into the cells.
#include <array>

#include <QColor>
#include <QImage>
#include <QWidget>

namespace loopsmith {

class PreviewCells : public QWidget {
    Q_OBJECT
public:
    // The zoom that fits the picture into the cells: scaled down where a cell cannot hold it,
    // else pixel for pixel.
    static constexpr int kFit = 0;

    explicit PreviewCells(QWidget* parent = nullptr);

    // Shows `image` in every cell (a null image shows the backgrounds alone) at the zoom; the
    // cells ask for room for the largest picture shown so far.
    void setImage(const QImage& image);
    // Makes room for pictures of `size` before one is shown.
    void makeRoomFor(QSize size);
    // The zoom in percent, a multiple of 100, or kFit. At a zoom the cells are as large as the
    // picture needs (the widget's minimum size), so that a scroll area around them scrolls;
    // fitted they take whatever room they get.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The scale the picture is drawn at now (1 at 100 %; below 1 when fitted into small cells).
    double shownScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // shownScale() may have changed: the cells' size, the largest picture or the zoom did.
    void scaleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The six background colours, row by row, left cell first.
    static const std::array<QColor, 6>& backgrounds();
    // The rectangle of cell `index` (0 ... 5) in this widget's coordinates.
    QRect cellRect(int index) const;
    QSize cellSize() const;
    // The size the picture is drawn at in a cell of `cell`'s size.
    QSize shownSize(QSize cell) const;
    void updateMinimum();

    QImage m_image;
    QSize m_largest;
    int m_zoom = 100;
};

} // namespace loopsmith
