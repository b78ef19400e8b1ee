// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/drop_list.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace loopsmith {

DropList::DropList(QWidget* parent) : FrameRowList(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

QString DropList::firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return {};
    }
    return firstLocalFile(data->urls());
}

QString DropList::firstLocalFile(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) {
        return {};
    }
    QUrl url = urls.first();
    if (!url.isLocalFile()) {
        return {};
    }
    // "file://localhost/..." is this machine; Qt would make it a network path "//localhost/..."
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        url.setHost(QString());
    }
    if (!url.host().isEmpty()) {
        return {};
    }
    return url.toLocalFile();
}

// The list only takes the file's name: a drop is always a copy (or a link), never a move, so
// that the file manager the file comes from has no cause to delete it afterwards.
bool DropList::acceptAsCopy(QDropEvent* event)
{
    if (firstLocalFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    const Qt::DropActions possible = event->possibleActions();
    if (possible & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
    } else if (possible & Qt::LinkAction) {
        event->setDropAction(Qt::LinkAction);
    } else {
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}

void DropList::dragEnterEvent(QDragEnterEvent* event)
{
    acceptAsCopy(event);
}

void DropList::dragMoveEvent(QDragMoveEvent* event)
{
    acceptAsCopy(event);
}

void DropList::dropEvent(QDropEvent* event)
{
    if (acceptAsCopy(event)) {
        emit fileDropped(firstLocalFile(event->mimeData()));
    }
}

// A press below the rows would take the selection off the current row and leave List1 and
// ListTime out of step with it; it changes nothing, and only the left button selects.
void DropList::mousePressEvent(QMouseEvent* event)
{
    m_ignoredPress = !indexAt(event->position().toPoint()).isValid() || event->button() != Qt::LeftButton;
    if (m_ignoredPress) {
        event->accept();
        return;
    }
    FrameRowList::mousePressEvent(event);
}

void DropList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_ignoredPress && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    FrameRowList::mouseMoveEvent(event);
}

void DropList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_ignoredPress) {
        m_ignoredPress = false;
        event->accept();
        return;
    }
    FrameRowList::mouseReleaseEvent(event);
}

void DropList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid() || event->button() != Qt::LeftButton) {
        m_ignoredPress = true;
        event->accept();
        return;
    }
    FrameRowList::mouseDoubleClickEvent(event);
}

} // namespace loopsmith
