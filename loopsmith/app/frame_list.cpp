// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_list.h"

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/std_text.h"

#include "loopsmith/core/compact_path.h"
#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/leading_number.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

namespace loopsmith {

namespace {

constexpr int kDisplayBudget = 32;

} // namespace

FrameList::FrameList(DelayList* ListTime, QListWidget* List1, DropList* List2, QLineEdit* Text2,
                     QObject* parent)
    : QObject(parent),
      m_listTime(ListTime),
      m_list1(List1),
      m_list2(List2),
      m_text2(Text2)
{
    connect(m_list2, &QListWidget::currentRowChanged, this, &FrameList::pathRowClick);
    connect(m_list2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { pathRowClick(index.row()); });
    connect(m_list2, &QAbstractItemView::doubleClicked, this, &FrameList::removeCurrent);
    connect(m_list2, &DropList::fileDropped, this, &FrameList::addDropped);
    connect(m_listTime, &DelayList::rowClicked, this, &FrameList::delayRowClick);
    connect(m_text2, &QLineEdit::textChanged, this, &FrameList::delayEdit);
}

int FrameList::currentRow() const
{
    return m_list1->currentRow();
}

std::vector<FrameEntry> FrameList::entries() const
{
    std::vector<FrameEntry> frames;
    frames.reserve(static_cast<std::size_t>(m_list1->count()));
    for (int row = 0; row < m_list1->count(); ++row) {
        frames.push_back({ToStd(m_list1->item(row)->text()), ToStd(m_listTime->item(row)->text())});
    }
    return frames;
}

void FrameList::insertEntry(const QString& fullPath, const QString& delayText)
{
    const int row = currentRow() + 1;
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        m_list2->insertItem(row, FromStd(CompactPath(ToStd(fullPath), kDisplayBudget)));
        m_list1->insertItem(row, fullPath);
        m_listTime->insertItem(row, delayText);
    }
    makeRowCurrent(row);
}

void FrameList::makeRowCurrent(int row)
{
    if (row < 0 || row >= m_list1->count()) {
        return;
    }
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        m_list1->setCurrentRow(row);
        m_list2->setCurrentRow(row);
        m_listTime->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    loadDelayBox(row);
}

// Setting the box to the text it already shows still writes it into the selected delay rows,
// so that widening the selection always gives every selected row the clicked row's delay.
void FrameList::loadDelayBox(int row)
{
    const QString text = m_listTime->item(row)->text();
    if (m_text2->text() == text) {
        delayEdit();
    } else {
        m_text2->setText(text);
    }
    m_text2->setFocus(Qt::OtherFocusReason);
    m_text2->selectAll();
}

void FrameList::pathRowClick(int row)
{
    if (m_inListUpdate || row < 0) {
        return;
    }
    makeRowCurrent(row);
}

void FrameList::delayRowClick()
{
    if (m_inListUpdate) {
        return;
    }
    const int row = m_listTime->currentRow();
    if (row < 0) {
        return;
    }
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        m_list1->setCurrentRow(row);
        m_list2->setCurrentRow(row);
    }
    loadDelayBox(row);
}

void FrameList::delayEdit()
{
    if (m_listTime->count() == 0) {
        return;
    }
    const QString text = m_text2->text();
    for (const int row : m_listTime->selectedRows()) {
        m_listTime->item(row)->setText(text);
    }
}

void FrameList::removeCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    delete m_listTime->takeItem(row);
    delete m_list1->takeItem(row);
    delete m_list2->takeItem(row);
    m_list1->setCurrentRow(-1);
    m_list2->setCurrentRow(-1);
    // no focus mark, but the other selected delay rows stay selected
    m_listTime->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void FrameList::clear()
{
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    m_listTime->clear();
    m_list1->clear();
    m_list2->clear();
}

QString FrameList::delayForAddition() const
{
    const QString text = m_text2->text();
    return LeadingNumberValue(ToStd(text)) >= 1.0 ? text : QStringLiteral("50");
}

// A file that cannot be split stays in the list (Make names it if it is still there) and
// reports no index, as a file without a transparent index does.
void FrameList::addChosen(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    insertEntry(path, delayForAddition());
    const Result<GifParts> split = ReadGifParts(ToFsPath(path));
    if (split.ok() && split.value.transparentIndex) {
        emit transparentIndexRead(QString::number(*split.value.transparentIndex));
    } else {
        emit transparentIndexRead(QString());
    }
}

void FrameList::addDropped(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    insertEntry(path, delayForAddition());
}

void FrameList::addOpened(const QString& path)
{
    insertEntry(path, QStringLiteral("100"));
}

} // namespace loopsmith
