// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

#include "loopsmith/app/openable_folder.h"

namespace loopsmith {

namespace {

// Shows one folder as rows: its ancestors from "/" down, the folder itself as the current row,
// then its subfolders. Each row carries its full path as item data. Double-click and Enter both go
// through openRow to setPath, which checks the folder, rebuilds the rows and only then emits
// pathChanged, so listeners find the new rows in place.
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

QListWidgetItem* MakeRow(const QString& text, const QString& path, int level, const QIcon& icon)
{
    // Two spaces a level: for "/home/ann", "home" is indented by 2, "ann" by 4 and the subfolders
    // by 6.
    auto* item = new QListWidgetItem(icon, QString(level * 2, QLatin1Char(' ')) + text);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    return item;
}

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openRow(row(item)); });
}

bool FolderList::setPath(const QString& folder)
{
    const QString clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    // The cleaned path is compared, so another spelling of the shown folder counts as success but
    // neither rebuilds nor signals.
    if (clean == m_path) {
        return true;
    }
    m_path = clean;
    rebuild();
    emit pathChanged(m_path);
    return true;
}

QString FolderList::pathOfRow(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kPathRole).toString() : QString();
}

void FolderList::rebuild()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QStringList chain = ChainTo(m_path);
    for (int level = 0; level < chain.size(); ++level) {
        // QFileInfo gives "/" an empty file name, so the root row is named here.
        const QString name = level == 0 ? QStringLiteral("/") : QFileInfo(chain[level]).fileName();
        addItem(MakeRow(name, chain[level], level, open));
    }
    // Taken before the subfolders are added, this is the shown folder's row: 2 for "/home/ann".
    const int current = count() - 1;
    const QDir dir(m_path);
    const auto subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        addItem(MakeRow(sub.fileName(), sub.absoluteFilePath(), static_cast<int>(chain.size()), closed));
    }
    setCurrentRow(current);
}

void FolderList::openRow(int row)
{
    // A copy is needed, since the rebuild in setPath deletes the row. With no current row the path
    // is empty and nothing opens.
    const QString target = pathOfRow(row);
    if (!target.isEmpty()) {
        setPath(target);
    }
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace loopsmith
