// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame list: the frame model shown by List1 (full paths), List2 (display paths) and
// ListTime (delay texts) over one shared selection, and the delay box Text2, whose every change
// is written into the selected delay rows, and whose arrow, page, Home and End keys move
// through the frames. Only this class changes the model's rows, and every
// change it makes (an addition, a removal, Clear, a move, a delay edit) is one step of its undo
// stack.
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "loopsmith/app/frame_list_state.h"
#include "loopsmith/core/make.h"

class QLineEdit;
class QListView;
class QUndoStack;

namespace loopsmith {

class DelayList;
class DropList;
class FrameModel;
class FrameSelection;

class FrameList : public QObject {
    Q_OBJECT
public:
    // Sets the frame model and its selection on the three views and wires them and the delay
    // box, which stay owned by their window.
    FrameList(DelayList* ListTime, QListView* List1, DropList* List2, QLineEdit* Text2, QObject* parent);

    // The rows, for readers; owned by this object.
    const FrameModel& model() const { return *m_model; }
    // The steps taken, for the window's Undo and Redo; owned by this object.
    QUndoStack* undoStack() const { return m_undo; }
    // The row selected in List1 and List2, which holds the focus mark in ListTime; -1 for none.
    int currentRow() const;
    // The number of frames.
    int count() const;

    // The additions take paths as the file system's own bytes, whatever their encoding.
    // Adds files chosen in the file list, in order, each with the delay box's delay (50
    // unless the box reads as one or more), then reads the last one's transparent index and
    // reports it by transparentIndexRead (empty when it declares none or cannot be split; the
    // row stays). One undo step.
    void addChosen(const QList<QByteArray>& paths);
    // Adds dropped files and the GIF files of dropped folders (not their subfolders), in order,
    // each with the delay box's delay; a file that is not a GIF by its signature is left out, and
    // every name left out is reported at once by dropLeftOut. Empty paths are skipped. One undo
    // step.
    void addDropped(const QList<QByteArray>& paths);
    // Adds files chosen in the open dialog, in order, each with the delay "100". One undo step.
    void addOpened(const QList<QByteArray>& paths);
    // Replaces every frame by `frames` (paths as bytes, delays as texts), as one undo step;
    // afterwards no row is current and the delay box keeps its text.
    void replaceFrames(const std::vector<FrameEntry>& frames);
    // Empties the list; the delay box keeps its text.
    void clear();
    // Removes row `row`: the current one as removeCurrent does; another keeps the current frame
    // current and the delay box as it is. Nothing for a row that is not there.
    void removeRow(int row);
    // Moves row `row` one place up (`by` -1) or down (+1); nothing at an end. The current row
    // stays current where it now stands and takes the delay box; another row keeps the current
    // frame current.
    void moveRowBy(int row, int by);

signals:
    // The transparent index that a file added from the file list declares, as text.
    void transparentIndexRead(const QString& text);
    // The frames, their order or a delay changed.
    void changed();
    // A drop left out these names, each with the reason ("<path>: not a GIF file"); never empty.
    void dropLeftOut(const QStringList& reasons);

private:
    template <class Step>
    void record(Step&& change, int edit = 0);
    FrameListState state() const;
    void restore(const FrameListState& state);
    // Inserts the files after the current row, in order, each with `delayText`; the last is current.
    void insertEntries(const QList<QByteArray>& fullPaths, const QString& delayText);
    // Removes the current row; afterwards no row is current. Nothing when none is current.
    void removeCurrent();
    void loadDelayBox(int row);
    void rowChosen(int row);
    void delayEdit();
    QString delayForAddition() const;
    // Moves row `from` so that it stands before the row that stood at `before` (count: last).
    void moveRow(int from, int before);

    FrameModel* m_model;
    FrameSelection* m_selection;
    QLineEdit* m_text2;
    QUndoStack* m_undo;
    int m_delayEdit = 1; // the delay edit that the box's changes now belong to
};

} // namespace loopsmith
