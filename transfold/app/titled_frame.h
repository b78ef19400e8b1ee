// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame with a caption whose border line runs through the middle of the caption's text, with the
// caption standing on the frame's background over the line, so that an element placed at y = 8
// inside the frame lies below the line.
#include <QGroupBox>

namespace transfold::app {

class TitledFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The row of the frame's top line: half the height of the caption's font.
    int borderRow() const;
    // Where the caption stands, with its background.
    QRect titleRect() const;
};

} // namespace transfold::app
