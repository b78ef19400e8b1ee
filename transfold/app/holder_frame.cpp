// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/holder_frame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace transfold::app {

namespace {

// A dropped file is only read, so the drop is taken as a copy (or else a link), never as a move:
// after a move the source would delete its file.
bool TakeAsCopy(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        return false;
    }
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions().testFlag(action)) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    return false;
}

} // namespace

HolderFrame::HolderFrame(QWidget* parent) : QFrame(parent), m_viewport(new QWidget(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setAcceptDrops(true);
    setAutoFillBackground(true);
}

QStringList HolderFrame::LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

void HolderFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_viewport->setGeometry(contentsRect());
}

void HolderFrame::mousePressEvent(QMouseEvent* event)
{
    m_click.press(event);
    event->accept();
}

void HolderFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_click.release(event, this)) {
        emit clicked();
    }
    event->accept();
}

void HolderFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TakeAsCopy(event)) {
        event->ignore();
    }
}

void HolderFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!TakeAsCopy(event)) {
        event->ignore();
    }
}

void HolderFrame::dropEvent(QDropEvent* event)
{
    if (!TakeAsCopy(event)) {
        event->ignore();
        return;
    }
    emit filesDropped(LocalFiles(event->mimeData()));
}

} // namespace transfold::app
