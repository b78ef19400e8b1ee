// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/titled_frame.h"

#include <QFontMetrics>
#include <QPainter>

namespace transfold::app {

namespace {

constexpr int kTitleLeft = 6;    // where the caption's background starts
constexpr int kTitlePadding = 2; // background beside the caption's text on either side

} // namespace

int TitledFrame::borderRow() const
{
    return QFontMetrics(font()).height() / 2;
}

QRect TitledFrame::titleRect() const
{
    const QFontMetrics metrics(font());
    return {kTitleLeft, 0, metrics.horizontalAdvance(title()) + 2 * kTitlePadding, metrics.height()};
}

// An etched border: a shadow line with a light line inside it, one pixel down and right.
void TitledFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect().adjusted(0, borderRow(), -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) {
        return;
    }
    const QRect text = titleRect();
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(text, Qt::AlignCenter, title());
}

} // namespace transfold::app
