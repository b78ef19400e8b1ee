// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/gif_file_list.h"

#include <QDir>
#include <QKeyEvent>

#include "loopsmith/app/openable_folder.h"

namespace loopsmith {

// Lists the GIF names of one folder and joins the folder back on when a path is asked for. The
// rows hold bare names, so they and m_folder must change together, as setFolder does. The
// selection is read from the top row down, not in the order of the clicks. fileActivated carries
// no path: its receiver asks for the selected files itself.
GifFileList::GifFileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit fileActivated(); });
}

bool GifFileList::setFolder(const QString& folder)
{
    const QString clean = OpenableFolder(folder);
    if (clean.isEmpty()) {
        return false;
    }
    m_folder = clean;
    clear();
    // QDir name filters match regardless of letter case unless told otherwise
    const QStringList names = QDir(m_folder).entryList(
        {QStringLiteral("*.gif")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    addItems(names);
    return true;
}

QString GifFileList::selectedFileName() const
{
    const int row = firstSelectedRow();
    return row < 0 ? QString() : item(row)->text();
}

// Gives -1 when nothing is selected, which selectedFileName turns into an empty name and
// selectedFilePath into an empty path.
int GifFileList::firstSelectedRow() const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected()) {
            return row;
        }
    }
    return -1;
}

QStringList GifFileList::selectedFilePaths() const
{
    QStringList paths;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected()) {
            paths << QDir(m_folder).filePath(item(row)->text());
        }
    }
    return paths;
}

QString GifFileList::selectedFilePath() const
{
    const QString name = selectedFileName();
    return name.isEmpty() ? QString() : QDir(m_folder).filePath(name);
}

void GifFileList::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the keypad's; neither reaches QListWidget's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit fileActivated();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace loopsmith
