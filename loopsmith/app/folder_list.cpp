// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>

#include "loopsmith/app/openable_folder.h"

namespace loopsmith {

namespace {

constexpr int kPathRole = Qt::UserRole;

// "/", "/home", "/home/ann" for "/home/ann".
QStringList ChainTo(const QString& folder)
{
    QStringList chain{QStringLiteral("/")};
    QString built;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        built += QLatin1Char('/') + part;
        chain << built;
    }
    return chain;
}

QStandardItem* MakeRow(const QString& text, const QString& path, int level, const QIcon& icon)
{
    auto* item = new QStandardItem(icon, QString(level * 2, QLatin1Char(' ')) + text);
    item->setData(path, kPathRole);
    item->setToolTip(path);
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

bool FolderList::setPath(const QString& folder)
{
    const QString clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    if (clean == m_path) {
        return true;
    }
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
    const QStringList chain = ChainTo(m_path);
    for (int level = 0; level < chain.size(); ++level) {
        const QString name = level == 0 ? QStringLiteral("/") : QFileInfo(chain[level]).fileName();
        m_rows->appendRow(MakeRow(name, chain[level], level, open));
    }
    const int current = m_rows->rowCount() - 1;
    const QDir dir(m_path);
    const auto entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : entries) {
        // a link is followed: one to a folder is a folder, one to a FIFO or a device is not
        if (sub.isDir()) {
            m_rows->appendRow(
                MakeRow(sub.fileName(), sub.absoluteFilePath(), static_cast<int>(chain.size()), closed));
        }
    }
    setCurrentIndex(m_rows->index(current, 0));
}

void FolderList::openRow(int row)
{
    const QString target = m_rows->index(row, 0).data(kPathRole).toString();
    if (!target.isEmpty()) {
        setPath(target);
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
