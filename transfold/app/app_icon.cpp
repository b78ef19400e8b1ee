// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace transfold::app {

namespace {

// Draws in a 64-unit square scaled to the side: at 16 the factor is 0.25, and the 42-unit width
// becomes 10.5 pixels.
QPixmap IconPixmap(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);
    const QRectF back(4, 4, 42, 34);
    painter.fillRect(back, QColor(0, 0, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    painter.drawEllipse(QRectF(13, 11, 24, 20));
    const QRectF front(18, 26, 42, 34);
    painter.fillRect(front, Qt::black);
    // Nine stripes; the last starts at 26 + 32 = 58 and ends at 60, the picture's lower edge.
    for (int y = 0; y < 34; y += 4) {
        painter.fillRect(QRectF(18, 26 + y, 42, 2), Qt::white);
    }
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(back);
    painter.drawRect(front);
    return pixmap;
}

} // namespace

QIcon WindowIcon()
{
    QIcon icon;
    // Draws each size separately, so these sizes need no scaled bitmap.
    for (int side : {16, 24, 32, 48, 64}) {
        icon.addPixmap(IconPixmap(side));
    }
    return icon;
}

} // namespace transfold::app
