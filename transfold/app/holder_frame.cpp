// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/holder_frame.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "transfold/core/native_name.h"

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

// The file a local URL names, as its own bytes. QUrl::toLocalFile() decodes the percent-escapes as
// UTF-8 and turns a byte that is not UTF-8 (a file manager's %E9 for a Latin-1 name) into U+FFFD,
// a name of no file; the escapes are decoded to bytes here and read as NameFromNative reads a name.
QString LocalName(const QUrl& url)
{
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (const QString host = url.host(QUrl::FullyEncoded); !host.isEmpty()) {
        bytes.prepend("//" + host.toLatin1()); // a file on another machine, as toLocalFile names it
    }
    return NameFromNative(bytes);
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
            paths << LocalName(url);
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
