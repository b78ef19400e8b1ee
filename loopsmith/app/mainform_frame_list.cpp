// SPDX-License-Identifier: GPL-3.0-or-later
// The frame list: List1 (full paths), List2 (display paths) and ListTime (delay texts),
// kept in step row by row, and the delay box Text2.
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/std_text.h"

#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/compact_path.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QUrl>

namespace loopsmith {

namespace {

constexpr int kDisplayBudget = 32;

} // namespace

int mainform::currentRow() const
{
    return List1->currentRow();
}

void mainform::insertEntry(const QString& fullPath, const QString& delayText)
{
    const int row = currentRow() + 1;
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        List2->insertItem(row, FromStd(CompactPath(ToStd(fullPath), kDisplayBudget)));
        List1->insertItem(row, fullPath);
        ListTime->insertItem(row, delayText);
    }
    makeRowCurrent(row);
}

void mainform::makeRowCurrent(int row)
{
    if (row < 0 || row >= List1->count()) {
        return;
    }
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        List1->setCurrentRow(row);
        List2->setCurrentRow(row);
        ListTime->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    loadDelayBox(row);
}

// Setting the box to the text it already shows still writes it into the selected delay rows,
// so that widening the selection always gives every selected row the clicked row's delay.
void mainform::loadDelayBox(int row)
{
    const QString text = ListTime->item(row)->text();
    if (Text2->text() == text) {
        delayEdit();
    } else {
        Text2->setText(text);
    }
    Text2->setFocus(Qt::OtherFocusReason);
    Text2->selectAll();
}

void mainform::pathRowClick(int row)
{
    if (m_inListUpdate || row < 0) {
        return;
    }
    makeRowCurrent(row);
}

void mainform::delayRowClick()
{
    if (m_inListUpdate) {
        return;
    }
    const int row = ListTime->currentRow();
    if (row < 0) {
        return;
    }
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        List1->setCurrentRow(row);
        List2->setCurrentRow(row);
    }
    loadDelayBox(row);
}

void mainform::delayEdit()
{
    if (ListTime->count() == 0) {
        return;
    }
    const QString text = Text2->text();
    for (const int row : ListTime->selectedRows()) {
        ListTime->item(row)->setText(text);
    }
}

void mainform::removeCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    delete ListTime->takeItem(row);
    delete List1->takeItem(row);
    delete List2->takeItem(row);
    List1->setCurrentRow(-1);
    List2->setCurrentRow(-1);
    // no focus mark, but the other selected delay rows stay selected
    ListTime->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void mainform::clearList()
{
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    ListTime->clear();
    List1->clear();
    List2->clear();
}

QString mainform::delayForAddition() const
{
    const QString text = Text2->text();
    return LeadingNumberValue(ToStd(text)) >= 1.0 ? text : QStringLiteral("50");
}

// A file that cannot be split stays in the list (Make names it if it is still there) and
// empties Text3, as a file without a transparent index does.
void mainform::addFromFileList()
{
    const QString path = File1->selectedFilePath();
    if (path.isEmpty()) {
        return;
    }
    insertEntry(path, delayForAddition());
    const Result<GifParts> split = ReadGifParts(ToFsPath(path));
    if (split.ok() && split.value.transparentIndex) {
        Text3->setText(QString::number(*split.value.transparentIndex));
    } else {
        Text3->setText(QString());
    }
}

void mainform::addDropped(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    insertEntry(path, delayForAddition());
}

void mainform::addStartFiles(const QStringList& files)
{
    for (const QString& file : files) {
        if (file.isEmpty()) {
            continue;
        }
        // the absolute file URL that a file manager's drop of this file carries
        const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        addDropped(DropList::firstLocalFile(QList<QUrl>{url}));
    }
}

void mainform::giffileopen()
{
    const QString remembered = Dialog1.fileName();
    if (!Dialog1.showOpen()) {
        return;
    }
    const QString chosen = Dialog1.fileName();
    Drive1->setDriveOf(chosen);
    const QFileInfo file(chosen);
    if (!file.isFile() || !Dir1->setPath(file.absolutePath())) {
        return;
    }
    File1->setFolder(Dir1->path());
    insertEntry(file.absoluteFilePath(), QStringLiteral("100"));
    Dialog1.setFileName(remembered);
}

} // namespace loopsmith
