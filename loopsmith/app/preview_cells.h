// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six cells of the preview: one picture shown centred over each background colour of the
// preview page (white, black, grey, red, green and blue, two to a row).
#include <array>

#include <QColor>
#include <QImage>
#include <QWidget>

namespace loopsmith {

class PreviewCells : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCells(QWidget* parent = nullptr);

    // The six background colours, row by row, left cell first.
    static const std::array<QColor, 6>& backgrounds();

    // Shows `image` in every cell (a null image shows the backgrounds alone), pixel for pixel
    // where a cell holds it and scaled down to fit where it does not; the cells ask for room
    // for the largest picture shown so far.
    void setImage(const QImage& image);
    // The rectangle of cell `index` (0 ... 5) in this widget's coordinates.
    QRect cellRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize cellSize() const;

    QImage m_image;
    QSize m_largest;
};

} // namespace loopsmith
