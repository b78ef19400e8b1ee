// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_file_list.h"

#include <QDir>
#include <QKeyEvent>
#include <QStringListModel>

#include "loopsmith/app/openable_folder.h"

namespace loopsmith {

GifFileList::GifFileList(QWidget* parent) : QListView(parent), m_names(new QStringListModel(this))
{
    setModel(m_names);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit fileActivated(); });
}

bool GifFileList::setFolder(const QString& folder)
{
    const QString clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    m_folder = clean;
    // QDir name filters match regardless of letter case unless told otherwise
    const QFileInfoList entries = QDir(m_folder).entryInfoList(
        {QStringLiteral("*.gif")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo& entry : entries) {
        // a link is followed: only what is a regular file in the end is listed
        if (entry.isFile()) {
            names << entry.fileName();
        }
    }
    m_names->setStringList(names);
    return true;
}

QStringList GifFileList::selectedFilePaths() const
{
    QModelIndexList chosen = selectionModel()->selectedIndexes();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : chosen) {
        paths << QDir(m_folder).filePath(index.data().toString());
    }
    return paths;
}

void GifFileList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit fileActivated();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace loopsmith
