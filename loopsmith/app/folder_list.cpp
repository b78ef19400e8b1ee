// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/folder_list.h"

#include <QFile>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>

#include "loopsmith/app/openable_folder.h"
#include "loopsmith/core/gif_files.h"

namespace loopsmith {

namespace {

// Shows a folder as a flat list that reads as a tree, indented by depth. Each row carries its path
// as bytes, since the decoded label may not convert back. Double-click and Enter both go through
// openRow to setNativePath, which alone changes m_path, rebuilds the rows and then emits
// pathChanged.
constexpr int kPathRole = Qt::UserRole; // QByteArray: the folder's own bytes

// "/", "/home", "/home/ann" for "/home/ann".
QList<QByteArray> ChainTo(const QByteArray& folder)
{
    // The root goes in by hand because splitting "/home/ann" gives "", "home" and "ann", and empty
    // parts are skipped; "/" alone thus yields one row.
    QList<QByteArray> chain{QByteArrayLiteral("/")};
    QByteArray built;
    for (const QByteArray& part : folder.split('/')) {
        if (!part.isEmpty()) {
            built += '/' + part;
            chain << built;
        }
    }
    return chain;
}

QByteArray NameOf(const QByteArray& path)
{
    // Cutting "/" after its last slash would leave an empty label.
    return path == "/" ? path : path.mid(path.lastIndexOf('/') + 1);
}

QStandardItem* MakeRow(const QByteArray& path, int level, const QIcon& icon)
{
    auto* item =
        new QStandardItem(icon, QString(level * 2, QLatin1Char(' ')) + QFile::decodeName(NameOf(path)));
    item->setData(path, kPathRole);
    item->setToolTip(QFile::decodeName(path));
    item->setEditable(false);
    return item;
}

} // namespace

FolderList::FolderList(QWidget* parent) : QListView(parent), m_rows(new QStandardItemModel(this))
{
    setModel(m_rows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
}

QString FolderList::path() const
{
    return QFile::decodeName(m_path);
}

bool FolderList::setPath(const QString& folder)
{
    return setNativePath(QFile::encodeName(folder));
}

bool FolderList::setNativePath(const QByteArray& folder)
{
    const QByteArray clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    // Success without a signal or a rebuild: a caller that needs a follow-up here must do it
    // itself.
    if (clean == m_path) {
        return true;
    }
    // The path and rows are set before the signal, so its receivers already find the new folder
    // here.
    m_path = clean;
    rebuild();
    emit pathChanged(m_path);
    return true;
}

void FolderList::rebuild()
{
    m_rows->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QList<QByteArray> chain = ChainTo(m_path);
    for (int level = 0; level < chain.size(); ++level) {
        m_rows->appendRow(MakeRow(chain[level], level, open));
    }
    // Taken before the subfolders are appended, so it is the shown folder's own row: 2 for
    // "/home/ann".
    const int current = m_rows->rowCount() - 1;
    // a link is followed: one to a folder is a folder, one to a FIFO or a device is not
    const QByteArray prefix = m_path.endsWith('/') ? m_path : m_path + '/';
    for (const std::string& sub : ListFolder(m_path.toStdString()).value.folders) {
        // The chain's size is one level below the shown folder: 3 for "/home/ann", so six spaces.
        m_rows->appendRow(
            MakeRow(prefix + QByteArray::fromStdString(sub), static_cast<int>(chain.size()), closed));
    }
    setCurrentIndex(m_rows->index(current, 0));
}

void FolderList::openRow(int row)
{
    // A copy, because setNativePath clears the rows it came from. Row -1, when nothing is current,
    // gives an empty target and opens nothing.
    const QByteArray target = m_rows->index(row, 0).data(kPathRole).toByteArray();
    if (!target.isEmpty()) {
        setNativePath(target);
    }
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace loopsmith
