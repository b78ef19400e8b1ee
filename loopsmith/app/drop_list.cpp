#include "drop_list.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace loopsmith {

DropList::DropList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

QStringList DropList::localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

void DropList::dragEnterEvent(QDragEnterEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DropList::dragMoveEvent(QDragMoveEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DropList::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}

// A press below the rows would take the selection off the current row and leave List1 and
// ListTime out of step with it; it changes nothing.
void DropList::mousePressEvent(QMouseEvent* event)
{
    m_pressedBelowRows = !indexAt(event->position().toPoint()).isValid();
    if (m_pressedBelowRows) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void DropList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedBelowRows && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void DropList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedBelowRows) {
        m_pressedBelowRows = false;
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void DropList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        m_pressedBelowRows = true;
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

} // namespace loopsmith
