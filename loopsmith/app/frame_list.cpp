// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_list.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QUndoStack>

#include "loopsmith/app/delay_box_keys.h"
#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_list_change.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_selection.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/app/window_file_reader.h"
#include "loopsmith/core/gif_files.h"
#include "loopsmith/core/leading_number.h"

namespace loopsmith {

namespace {

// Gives `view` the frames and their one selection; the view's own selection model goes.
void ShowFrames(QListView* view, FrameModel* model, FrameSelection* selection)
{
    view->setModel(model);
    QItemSelectionModel* own = view->selectionModel();
    view->setSelectionModel(selection);
    delete own;
}

} // namespace

FrameList::FrameList(DelayList* ListTime, QListView* List1, DropList* List2, QLineEdit* Text2,
                     QObject* parent)
    : QObject(parent),
      m_model(new FrameModel(this)),
      m_selection(new FrameSelection(m_model, this)),
      m_text2(Text2),
      m_undo(new QUndoStack(this))
{
    for (QListView* view : {static_cast<QListView*>(ListTime), List1, static_cast<QListView*>(List2)}) {
        ShowFrames(view, m_model, m_selection);
    }
    connect(m_selection, &FrameSelection::rowChosen, this, &FrameList::rowChosen);
    connect(List2, &QAbstractItemView::doubleClicked, this, &FrameList::removeCurrent);
    connect(List2, &DropList::filesDropped, this, &FrameList::addDropped);
    connect(List2, &DropList::rowDragged, this, &FrameList::moveRow);
    connect(m_text2, &QLineEdit::textChanged, this, &FrameList::delayEdit);
    new DelayBoxKeys(m_text2, ListTime, this);
    // leaving the box (or Enter) ends an edit: typing there again is an edit of its own
    connect(m_text2, &QLineEdit::editingFinished, this, [this] { ++m_delayEdit; });
}

// Runs `change` and, when the frames or their delays differ afterwards, pushes one undo step
// for it. A delay edit passes its number, so that the keys of one edit make one step.
template <class Step>
void FrameList::record(Step&& change, int edit)
{
    FrameListState before = state();
    change();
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
    return {m_model->rows(), currentRow(), m_selection->selectedRows()};
}

// The rows are put back whole; the delay box shows the current row's delay, as a click on it
// would, but nothing is written back into the rows.
void FrameList::restore(const FrameListState& state)
{
    m_model->setFrames(state.rows);
    m_selection->restore(state.current, state.selectedDelays);
    if (const int current = currentRow(); current >= 0) {
        const QSignalBlocker quiet(m_text2);
        m_text2->setText(state.rows[static_cast<std::size_t>(current)].delay);
    }
    ++m_delayEdit;
    emit changed();
}

int FrameList::currentRow() const
{
    return m_selection->currentRow();
}

int FrameList::count() const
{
    return m_model->rowCount();
}

// The rows go in one block after the current row, and only the last becomes current: making
// each one current in turn would lay the views out anew for every row of a large drop.
void FrameList::insertEntries(const QList<QByteArray>& fullPaths, const QString& delayText)
{
    if (fullPaths.isEmpty()) {
        return;
    }
    const int row = currentRow() + 1;
    std::vector<FrameRow> rows;
    rows.reserve(static_cast<std::size_t>(fullPaths.size()));
    for (const QByteArray& path : fullPaths) {
        rows.push_back(FrameModel::makeRow(path, delayText));
    }
    const int last = row + static_cast<int>(fullPaths.size()) - 1;
    record([&] {
        m_model->insertFrames(row, rows);
        m_selection->choose(last);
    });
    loadDelayBox(last);
}

// Setting the box to the text it already shows still writes it into the selected delay rows,
// so that widening the selection always gives every selected row the chosen row's delay.
// That write is a step of its own, and typing afterwards starts a new edit.
void FrameList::loadDelayBox(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    ++m_delayEdit;
    const QString text = m_model->rows()[static_cast<std::size_t>(row)].delay;
    if (m_text2->text() == text) {
        delayEdit();
    } else {
        m_text2->setText(text);
    }
    ++m_delayEdit;
    m_text2->setFocus(Qt::OtherFocusReason);
    m_text2->selectAll();
}

// A click on a path row has selected that row alone already (List2 selects one row); a click
// in ListTime leaves the selection as the click made it.
void FrameList::rowChosen(int row)
{
    loadDelayBox(row);
}

void FrameList::delayEdit()
{
    if (count() == 0) {
        return;
    }
    record([&] { m_model->setDelays(m_selection->selectedRows(), m_text2->text()); }, m_delayEdit);
}

// No row is current afterwards, but the other selected delay rows stay selected.
void FrameList::removeCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    record([&] {
        m_selection->choose(-1);
        m_model->removeFrame(row);
    });
}

// The selection follows the rows over a row taken out or moved, so the current frame stays
// current without being made current again (which would reload the delay box and deselect the
// other delay rows).
void FrameList::removeRow(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    if (row == currentRow()) {
        removeCurrent();
        return;
    }
    record([&] { m_model->removeFrame(row); });
}

void FrameList::moveRowBy(int row, int by)
{
    const int to = row + by;
    if (row < 0 || row >= count() || to < 0 || to >= count()) {
        return;
    }
    if (row == currentRow()) {
        moveRow(row, by > 0 ? to + 1 : to);
        return;
    }
    record([&] { m_model->moveFrame(row, to); });
}

void FrameList::clear()
{
    record([&] { m_model->setFrames({}); });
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
        m_model->moveFrame(from, to);
        m_selection->choose(to);
    });
    loadDelayBox(to);
}

QString FrameList::delayForAddition() const
{
    const QString text = m_text2->text();
    return LeadingNumberValue(ToStd(text)) >= 1.0 ? text : QStringLiteral("50");
}

// A file that cannot be split, or is no regular file, stays in the list (Make names it if it is
// still there) and reports no index, as a file without a transparent index does. Only the head
// of the file is read, without waiting on a FIFO or a device.
void FrameList::addChosen(const QList<QByteArray>& paths)
{
    QList<QByteArray> added = paths;
    added.removeAll(QByteArray());
    insertEntries(added, delayForAddition());
    if (added.isEmpty()) {
        return;
    }
    const std::optional<int> index = ReadControlIndex(added.last());
    emit transparentIndexRead(index ? QString::number(*index) : QString());
}

// Every file is examined before any row goes in, so that the drop stays one step and the
// names left out make one report.
void FrameList::addDropped(const QList<QByteArray>& paths)
{
    std::vector<std::string> dropped;
    for (const QByteArray& path : paths) {
        dropped.push_back(path.toStdString());
    }
    const Result<std::vector<std::string>> frames = GifFramesOfDrop(dropped);
    QList<QByteArray> added;
    for (const std::string& frame : frames.value) {
        added << QByteArray::fromStdString(frame);
    }
    insertEntries(added, delayForAddition());
    if (!frames.warnings.empty()) {
        QStringList reasons;
        for (const std::string& warning : frames.warnings) {
            reasons << QFile::decodeName(QByteArray::fromStdString(warning));
        }
        emit dropLeftOut(reasons);
    }
}

void FrameList::addOpened(const QList<QByteArray>& paths)
{
    insertEntries(paths, QStringLiteral("100"));
}

void FrameList::replaceFrames(const std::vector<FrameEntry>& frames)
{
    std::vector<FrameRow> rows;
    rows.reserve(frames.size());
    for (const FrameEntry& frame : frames) {
        rows.push_back(FrameModel::makeRow(QByteArray::fromStdString(frame.path), FromStd(frame.delayText)));
    }
    record([&] {
        m_selection->choose(-1);
        m_model->setFrames(std::move(rows));
    });
}

} // namespace loopsmith
