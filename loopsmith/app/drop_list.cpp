// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/drop_list.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_selection.h"

namespace loopsmith {

namespace {

// The local file that `url` names, as bytes; empty when it names none. The URL's encoded path
// keeps each byte of a name that is not UTF-8, which its decoded text would replace.
QByteArray LocalFile(QUrl url)
{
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
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace

DropList::DropList(QWidget* parent) : FrameRowList(Qt::DisplayRole, parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
}

void DropList::startDrag(Qt::DropActions)
{
    const int dragged = currentRow();
    if (dragged < 0) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({model()->index(dragged, 0)}));
    drag->exec(Qt::MoveAction);
}

int DropList::draggedRow(const QMimeData* carried) const
{
    const auto* frames = qobject_cast<const FrameModel*>(model());
    return frames != nullptr ? frames->draggedRow(carried) : -1;
}

int DropList::rowBefore(QPoint place) const
{
    const QModelIndex index = indexAt(place);
    if (!index.isValid()) {
        return count();
    }
    return place.y() > visualRect(index).center().y() ? index.row() + 1 : index.row();
}

QList<QByteArray> DropList::localFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return {};
    }
    return localFiles(data->urls());
}

QList<QByteArray> DropList::localFiles(const QList<QUrl>& urls)
{
    QList<QByteArray> paths;
    for (const QUrl& url : urls) {
        const QByteArray path = LocalFile(url);
        if (!path.isEmpty()) {
            paths << path;
        }
    }
    return paths;
}

// The list only takes the file's name: a drop is always a copy (or a link), never a move, so
// that the file manager the file comes from has no cause to delete it afterwards.
bool DropList::acceptAsCopy(QDropEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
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
    if (draggedRow(event->mimeData()) >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    acceptAsCopy(event);
}

void DropList::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedRow(event->mimeData()) >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    acceptAsCopy(event);
}

// The rows are moved by the frame list, in all three lists at once; the view itself moves nothing.
void DropList::dropEvent(QDropEvent* event)
{
    if (const int from = draggedRow(event->mimeData()); from >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        emit rowDragged(from, rowBefore(event->position().toPoint()));
        return;
    }
    if (acceptAsCopy(event)) {
        emit filesDropped(localFiles(event->mimeData()));
    }
}

// A press below the rows would take the selection off the current row and leave List1 and
// ListTime out of step with it; it changes nothing, and only the left button selects.
void DropList::mousePressEvent(QMouseEvent* event)
{
    // the user's own mouse or key event, reported once it is complete
    const FrameSelection::Gesture during(frames());
    m_ignoredPress = !indexAt(event->position().toPoint()).isValid() || event->button() != Qt::LeftButton;
    m_pressedOnRow = !m_ignoredPress;
    if (m_ignoredPress) {
        event->accept();
        return;
    }
    FrameRowList::mousePressEvent(event);
}

void DropList::mouseMoveEvent(QMouseEvent* event)
{
    const FrameSelection::Gesture during(frames());
    if (m_ignoredPress && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    FrameRowList::mouseMoveEvent(event);
}

void DropList::mouseReleaseEvent(QMouseEvent* event)
{
    {
        const FrameSelection::Gesture during(frames());
        if (m_ignoredPress) {
            m_ignoredPress = false;
            event->accept();
            return;
        }
        FrameRowList::mouseReleaseEvent(event);
    }
    if (m_pressedOnRow && event->button() == Qt::LeftButton) {
        m_pressedOnRow = false;
        reportChoice();
    }
}

void DropList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const FrameSelection::Gesture during(frames());
    m_pressedOnRow = false;
    if (!indexAt(event->position().toPoint()).isValid() || event->button() != Qt::LeftButton) {
        m_ignoredPress = true;
        event->accept();
        return;
    }
    FrameRowList::mouseDoubleClickEvent(event);
}

void DropList::keyPressEvent(QKeyEvent* event)
{
    const int currentBefore = currentRow();
    {
        const FrameSelection::Gesture during(frames());
        FrameRowList::keyPressEvent(event);
    }
    if (currentRow() != currentBefore) {
        reportChoice();
    }
}

} // namespace loopsmith
