// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame list: List1 (full paths), List2 (display paths) and ListTime (delay texts), kept
// in step row by row, and the delay box Text2, whose every change is written into the selected
// delay rows. Only this class changes the rows of the three lists.
#include "loopsmith/core/make.h"

#include <QObject>
#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;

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
    // The frames in order: each row's full path and delay text.
    std::vector<FrameEntry> entries() const;

    // Adds a file chosen in the file list with the delay box's delay (50 unless the box reads
    // as one or more), then reads the file's transparent index and reports it by
    // transparentIndexRead (empty when it declares none or cannot be split; the row stays).
    void addChosen(const QString& path);
    // Adds a dropped file with the delay box's delay, unexamined; an empty path adds nothing.
    void addDropped(const QString& path);
    // Adds a file chosen in the open dialog, with the delay "100".
    void addOpened(const QString& path);
    // Removes the current row; afterwards no row is current. Nothing when none is current.
    void removeCurrent();
    // Empties the three lists; the delay box keeps its text.
    void clear();

signals:
    // The transparent index that a file added from the file list declares, as text.
    void transparentIndexRead(const QString& text);

private:
    void insertEntry(const QString& fullPath, const QString& delayText);
    void makeRowCurrent(int row);
    void loadDelayBox(int row);
    void pathRowClick(int row);
    void delayRowClick();
    void delayEdit();
    QString delayForAddition() const;

    DelayList* m_listTime;
    QListWidget* m_list1;
    DropList* m_list2;
    QLineEdit* m_text2;
    bool m_inListUpdate = false; // while the lists are moved here, their signals start no handler
};

} // namespace loopsmith
