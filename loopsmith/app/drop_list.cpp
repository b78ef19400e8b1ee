// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/drop_list.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace loopsmith {

namespace {

// A row dragged within the list: "<process>:<list>:<row>", so that a drag from another list or
// another window of the program is not taken for one.
const QString kRowFormat = QStringLiteral("application/x-loopsmith-frame-row");

QByteArray ListIdentity(const DropList* list)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(list));
}

// The local file that `url` names; empty when it names none.
QString LocalFile(QUrl url)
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
    return url.toLocalFile();
}

} // namespace

DropList::DropList(QWidget* parent) : FrameRowList(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
}

QStringList DropList::mimeTypes() const
{
    return {kRowFormat, QStringLiteral("text/uri-list")};
}

QMimeData* DropList::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* carried = new QMimeData;
    if (!items.isEmpty()) {
        carried->setData(kRowFormat, ListIdentity(this) + ':' + QByteArray::number(row(items.first())));
    }
    return carried;
}

void DropList::startDrag(Qt::DropActions)
{
    QListWidgetItem* dragged = currentItem();
    if (!dragged) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({dragged}));
    drag->exec(Qt::MoveAction);
}

int DropList::draggedRow(const QMimeData* carried) const
{
    if (!carried || !carried->hasFormat(kRowFormat)) {
        return -1;
    }
    const QByteArray payload = carried->data(kRowFormat);
    const QByteArray identity = ListIdentity(this) + ':';
    if (!payload.startsWith(identity)) {
        return -1;
    }
    bool ok = false;
    const int row = payload.mid(identity.size()).toInt(&ok);
    return ok && row >= 0 && row < count() ? row : -1;
}

int DropList::rowBefore(QPoint place) const
{
    const QModelIndex index = indexAt(place);
    if (!index.isValid()) {
        return count();
    }
    return place.y() > visualRect(index).center().y() ? index.row() + 1 : index.row();
}

QStringList DropList::localFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) {
        return {};
    }
    return localFiles(data->urls());
}

QStringList DropList::localFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        const QString path = LocalFile(url);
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
