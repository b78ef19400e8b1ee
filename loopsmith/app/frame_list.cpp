// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_list.h"

#include <QItemSelection>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QUndoStack>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_list_change.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/core/compact_path.h"
#include "loopsmith/core/gif_parts.h"
#include "loopsmith/core/leading_number.h"

namespace loopsmith {

namespace {

constexpr int kDisplayBudget = 32;

QString DisplayPath(const QString& fullPath)
{
    return FromStd(CompactPath(ToStd(fullPath), kDisplayBudget));
}

} // namespace

FrameList::FrameList(DelayList* ListTime, QListWidget* List1, DropList* List2, QLineEdit* Text2,
                     QObject* parent)
    : QObject(parent),
      m_listTime(ListTime),
      m_list1(List1),
      m_list2(List2),
      m_text2(Text2),
      m_undo(new QUndoStack(this))
{
    connect(m_list2, &QListWidget::currentRowChanged, this, &FrameList::pathRowClick);
    connect(m_list2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { pathRowClick(index.row()); });
    connect(m_list2, &QAbstractItemView::doubleClicked, this, &FrameList::removeCurrent);
    connect(m_list2, &DropList::filesDropped, this, &FrameList::addDropped);
    connect(m_list2, &DropList::rowDragged, this, &FrameList::moveRow);
    connect(m_listTime, &DelayList::rowClicked, this, &FrameList::delayRowClick);
    connect(m_text2, &QLineEdit::textChanged, this, &FrameList::delayEdit);
    // leaving the box (or Enter) ends an edit: typing there again is an edit of its own
    connect(m_text2, &QLineEdit::editingFinished, this, [this] { ++m_delayEdit; });
}

// Runs `change` and, when the frames or their delays differ afterwards, pushes one undo step
// for it. What the change sets off (a delay box change, say) is part of that step. A delay
// edit passes its number, so that the keys of one edit make one step.
template <class Change>
void FrameList::record(Change&& change, int edit)
{
    if (m_inChange) {
        change();
        return;
    }
    FrameListState before = state();
    {
        const QScopedValueRollback<bool> changing(m_inChange, true);
        change();
    }
    FrameListState after = state();
    if (after.sameFrames(before)) {
        return;
    }
    if (edit == 0) {
        ++m_delayEdit;
    }
    m_undo->push(new FrameListChange(std::move(before), std::move(after), edit,
                                     [this](const FrameListState& state) { restore(state); }));
    if (edit == 0) {
        ++m_delayEdit;
    }
    emit changed();
}

FrameListState FrameList::state() const
{
    FrameListState state;
    for (int row = 0; row < m_list1->count(); ++row) {
        state.paths << m_list1->item(row)->text();
        state.delays << m_listTime->item(row)->text();
    }
    state.current = currentRow();
    state.selectedDelays = m_listTime->selectedRows();
    return state;
}

// The lists are refilled whole; the delay box shows the current row's delay, as a click on
// it would, but nothing is written back into the rows.
void FrameList::restore(const FrameListState& state)
{
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        const QScopedValueRollback<bool> changing(m_inChange, true);
        m_listTime->clear();
        m_list1->clear();
        m_list2->clear();
        for (qsizetype row = 0; row < state.paths.size(); ++row) {
            m_list2->addItem(DisplayPath(state.paths[row]));
            m_list1->addItem(state.paths[row]);
            m_listTime->addItem(state.delays[row]);
        }
        const int current = state.current < m_list1->count() ? state.current : -1;
        m_list1->setCurrentRow(current);
        m_list2->setCurrentRow(current);
        m_listTime->selectionModel()->setCurrentIndex(m_listTime->model()->index(current, 0),
                                                      QItemSelectionModel::NoUpdate);
        QItemSelection selected;
        for (const int row : state.selectedDelays) {
            if (row < m_listTime->count()) {
                const QModelIndex index = m_listTime->model()->index(row, 0);
                selected.select(index, index);
            }
        }
        m_listTime->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        if (current >= 0) {
            const QSignalBlocker quiet(m_text2);
            m_text2->setText(state.delays[current]);
        }
    }
    ++m_delayEdit;
    emit changed();
}

int FrameList::currentRow() const
{
    return m_list1->currentRow();
}

int FrameList::count() const
{
    return m_list1->count();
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

// The rows go in one block after the current row, and only the last becomes current: making
// each one current in turn would lay the lists out anew for every row of a large drop.
void FrameList::insertEntries(const QStringList& fullPaths, const QString& delayText)
{
    if (fullPaths.isEmpty()) {
        return;
    }
    const int row = currentRow() + 1;
    QStringList displayPaths;
    displayPaths.reserve(fullPaths.size());
    for (const QString& path : fullPaths) {
        displayPaths << DisplayPath(path);
    }
    {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        m_list2->insertItems(row, displayPaths);
        m_list1->insertItems(row, fullPaths);
        m_listTime->insertItems(row, QStringList(fullPaths.size(), delayText));
    }
    makeRowCurrent(row + static_cast<int>(fullPaths.size()) - 1);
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
// That write is a step of its own, and typing afterwards starts a new edit.
void FrameList::loadDelayBox(int row)
{
    ++m_delayEdit;
    record([&] {
        const QString text = m_listTime->item(row)->text();
        if (m_text2->text() == text) {
            delayEdit();
        } else {
            m_text2->setText(text);
        }
    });
    ++m_delayEdit;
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
    record(
        [&] {
            const QString text = m_text2->text();
            for (const int row : m_listTime->selectedRows()) {
                m_listTime->item(row)->setText(text);
            }
        },
        m_delayEdit);
}

void FrameList::removeCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    record([&] {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        takeRow(row);
        m_list1->setCurrentRow(-1);
        m_list2->setCurrentRow(-1);
        // no focus mark, but the other selected delay rows stay selected
        m_listTime->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

void FrameList::removeRow(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    if (row == currentRow()) {
        removeCurrent();
        return;
    }
    record([&] { takeRow(row); });
}

void FrameList::moveRowBy(int row, int by)
{
    const int to = row + by;
    if (row < 0 || row >= count() || to < 0 || to >= count()) {
        return;
    }
    if (row == currentRow()) {
        moveCurrent(by);
        return;
    }
    record([&] { moveOtherRow(row, to); });
}

// The lists shift their current row and their selection over a row taken out or put in, so
// the current frame stays current without being made current again (which would reload the
// delay box and deselect the other delay rows).
void FrameList::takeRow(int row)
{
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    delete m_listTime->takeItem(row);
    delete m_list1->takeItem(row);
    delete m_list2->takeItem(row);
}

void FrameList::moveListRow(int row, int to)
{
    const QScopedValueRollback<bool> update(m_inListUpdate, true);
    for (QListWidget* list :
         {static_cast<QListWidget*>(m_listTime), m_list1, static_cast<QListWidget*>(m_list2)}) {
        list->insertItem(to, list->takeItem(row));
    }
}

void FrameList::moveOtherRow(int row, int to)
{
    const bool selected = m_listTime->item(row)->isSelected();
    moveListRow(row, to);
    m_listTime->item(to)->setSelected(selected);
}

void FrameList::clear()
{
    record([&] {
        const QScopedValueRollback<bool> update(m_inListUpdate, true);
        m_listTime->clear();
        m_list1->clear();
        m_list2->clear();
    });
}

void FrameList::moveCurrent(int by)
{
    const int row = currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= count()) {
        return;
    }
    moveRow(row, by > 0 ? to + 1 : to);
}

void FrameList::moveRow(int from, int before)
{
    if (from < 0 || from >= count() || before < 0 || before > count()) {
        return;
    }
    const int to = before > from ? before - 1 : before;
    if (to == from) {
        return;
    }
    record([&] {
        moveListRow(from, to);
        makeRowCurrent(to);
    });
}

bool FrameList::canUndo() const
{
    return m_undo->canUndo();
}

bool FrameList::canRedo() const
{
    return m_undo->canRedo();
}

void FrameList::undo()
{
    m_undo->undo();
}

void FrameList::redo()
{
    m_undo->redo();
}

QString FrameList::delayForAddition() const
{
    const QString text = m_text2->text();
    return LeadingNumberValue(ToStd(text)) >= 1.0 ? text : QStringLiteral("50");
}

// A file that cannot be split stays in the list (Make names it if it is still there) and
// reports no index, as a file without a transparent index does.
void FrameList::addChosen(const QStringList& paths)
{
    QStringList added = paths;
    added.removeAll(QString());
    record([&] { insertEntries(added, delayForAddition()); });
    if (added.isEmpty()) {
        return;
    }
    const Result<GifParts> split = ReadGifParts(ToFsPath(added.last()));
    if (split.ok() && split.value.transparentIndex) {
        emit transparentIndexRead(QString::number(*split.value.transparentIndex));
    } else {
        emit transparentIndexRead(QString());
    }
}

void FrameList::addDropped(const QStringList& paths)
{
    QStringList added = paths;
    added.removeAll(QString());
    record([&] { insertEntries(added, delayForAddition()); });
}

void FrameList::addOpened(const QStringList& paths)
{
    record([&] { insertEntries(paths, QStringLiteral("100")); });
}

} // namespace loopsmith
