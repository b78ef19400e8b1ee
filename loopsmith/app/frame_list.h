// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame list: List1 (full paths), List2 (display paths) and ListTime (delay texts), kept
// in step row by row, and the delay box Text2, whose every change is written into the selected
// delay rows. Only this class changes the rows of the three lists, and every change it makes
// (an addition, a removal, Clear, a move, a delay edit) is one step that can be undone.
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "loopsmith/app/frame_list_state.h"
#include "loopsmith/core/make.h"

class QLineEdit;
class QListWidget;
class QUndoStack;

namespace loopsmith {

class DelayList;
class DropList;

class FrameList : public QObject {
    Q_OBJECT
public:
    // Wires the three lists and the delay box, which stay owned by their window.
    FrameList(DelayList* ListTime, QListWidget* List1, DropList* List2, QLineEdit* Text2, QObject* parent);

    // The row selected in List1 and List2, which holds the focus mark in ListTime; -1 for none.
    int currentRow() const;
    // The number of frames.
    int count() const;
    // The frames in order: each row's full path and delay text.
    std::vector<FrameEntry> entries() const;

    // Adds files chosen in the file list, in order, each with the delay box's delay (50
    // unless the box reads as one or more), then reads the last one's transparent index and
    // reports it by transparentIndexRead (empty when it declares none or cannot be split; the
    // row stays). One undo step.
    void addChosen(const QStringList& paths);
    // Adds dropped files, in order, each with the delay box's delay, unexamined; empty paths
    // are skipped. One undo step.
    void addDropped(const QStringList& paths);
    // Adds files chosen in the open dialog, in order, each with the delay "100". One undo step.
    void addOpened(const QStringList& paths);
    // Removes the current row; afterwards no row is current. Nothing when none is current.
    void removeCurrent();
    // Empties the three lists; the delay box keeps its text.
    void clear();
    // Moves the current row one place up (`by` -1) or down (+1), still current; nothing at an end.
    void moveCurrent(int by);
    // Removes row `row`: the current one as removeCurrent does; another keeps the current frame
    // current and the delay box as it is. Nothing for a row that is not there.
    void removeRow(int row);
    // Moves row `row` one place up (`by` -1) or down (+1); nothing at an end. The current row
    // moves as moveCurrent moves it; another keeps the current frame current, where it now stands.
    void moveRowBy(int row, int by);
    // Moves row `from` so that it stands before the row that stood at `before` (count: last).
    void moveRow(int from, int before);
    // Whether a step can be undone or redone.
    bool canUndo() const;
    bool canRedo() const;

public slots:
    // Takes back the last step, or makes the last step taken back again; nothing when none.
    void undo();
    void redo();

signals:
    // The transparent index that a file added from the file list declares, as text.
    void transparentIndexRead(const QString& text);
    // The frames, their order or a delay changed.
    void changed();

private:
    template <class Change>
    void record(Change&& change, int edit = 0);
    FrameListState state() const;
    void restore(const FrameListState& state);
    // Inserts the files after the current row, in order, each with `delayText`; the last is current.
    void insertEntries(const QStringList& fullPaths, const QString& delayText);
    void makeRowCurrent(int row);
    void loadDelayBox(int row);
    void pathRowClick(int row);
    void delayRowClick();
    void delayEdit();
    QString delayForAddition() const;
    // Takes row `row` out of the three lists, or moves it to `to` in all three. For a row other
    // than the current one, the current frame stays as it was, and so do the selected delay
    // rows (moveOtherRow carries the moved row's selection along).
    void takeRow(int row);
    void moveListRow(int row, int to);
    void moveOtherRow(int row, int to);

    DelayList* m_listTime;
    QListWidget* m_list1;
    DropList* m_list2;
    QLineEdit* m_text2;
    QUndoStack* m_undo;
    bool m_inListUpdate = false; // while the lists are moved here, their signals start no handler
    bool m_inChange = false;     // a change is being recorded: what it sets off belongs to it
    int m_delayEdit = 1;         // the delay edit that the box's changes now belong to
};

} // namespace loopsmith
