// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_file_list.h"

#include <algorithm>

#include <QFile>
#include <QKeyEvent>
#include <QStandardItemModel>

#include "loopsmith/app/openable_folder.h"
#include "loopsmith/core/gif_files.h"

namespace loopsmith {

namespace {

// Lists one folder's GIF names as rows and turns rows back into paths. Each row carries its name
// twice: decoded text for display, and raw bytes under kNameRole. Paths are built from the bytes
// alone, so a name that does not survive decoding still leads to its file.
constexpr int kNameRole = Qt::UserRole; // QByteArray: the name's own bytes

} // namespace

GifFileList::GifFileList(QWidget* parent) : QListView(parent), m_names(new QStandardItemModel(this))
{
    setModel(m_names);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit fileActivated(); });
}

QString GifFileList::folder() const
{
    return QFile::decodeName(m_folder);
}

bool GifFileList::setFolder(const QString& folder)
{
    return setNativeFolder(QFile::encodeName(folder));
}

bool GifFileList::setNativeFolder(const QByteArray& folder)
{
    const QByteArray clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    const Result<FolderListing> listing = ListFolder(clean.toStdString());
    if (!listing.ok()) {
        return false;
    }
    // Both ways to fail lie above, so m_folder and the rows change together and a path never joins
    // a name with another folder.
    m_folder = clean;
    m_names->clear();
    for (const std::string& name : listing.value.gifFiles) {
        const QByteArray bytes = QByteArray::fromStdString(name);
        auto* item = new QStandardItem(QFile::decodeName(bytes));
        item->setData(bytes, kNameRole);
        item->setEditable(false);
        m_names->appendRow(item);
    }
    return true;
}

QByteArray GifFileList::filePath(int row) const
{
    // A row outside the model gives an invalid index, whose data converts to an empty array, hence
    // the empty path.
    const QByteArray name = m_names->index(row, 0).data(kNameRole).toByteArray();
    if (name.isEmpty()) {
        return {};
    }
    // A folder that ends in a slash gets no second one: "/" and "a.gif" give "/a.gif".
    return m_folder.endsWith('/') ? m_folder + name : m_folder + '/' + name;
}

QList<QByteArray> GifFileList::selectedFilePaths() const
{
    // The selection model promises no row order, so the indexes are sorted.
    QModelIndexList chosen = selectionModel()->selectedIndexes();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<QByteArray> paths;
    for (const QModelIndex& index : chosen) {
        paths << filePath(index.row());
    }
    return paths;
}

void GifFileList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit fileActivated();
        // The base view does not see the key, so it cannot act on it as well.
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace loopsmith
