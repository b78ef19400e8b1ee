// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one selection of the frame views: its current index is the current frame (the row
// selected in List1 and List2, the focus mark in ListTime), its selected rows are the selected
// delay rows. A move of the current index reports `rowChosen` as a click on that row would: a
// move by the program at once, a user's click or key once the selection is where the gesture
// put it, a restore of an undo step never.
#include <QItemSelectionModel>
#include <QList>

namespace loopsmith {

class FrameSelection : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit FrameSelection(QAbstractItemModel* model, QObject* parent = nullptr);

    // The current row; -1 for none.
    int currentRow() const;
    // The selected rows, in ascending order.
    QList<int> selectedRows() const;

    // Makes `row` current and selects it alone (-1: no row current, the selection as it is);
    // reports nothing.
    void choose(int row);
    // Puts back a current row and a selection as an undo step holds them; reports nothing.
    void restore(int current, const QList<int>& selected);

    // A user's mouse or key gesture in a view: a move of the current index during it is
    // reported by `report()` once the gesture is complete.
    class Gesture {
    public:
        // `selection` may be null: a view not yet given the frames' selection.
        explicit Gesture(FrameSelection* selection);
        ~Gesture();
        Gesture(const Gesture&) = delete;
        Gesture& operator=(const Gesture&) = delete;

    private:
        FrameSelection* m_selection;
    };

    // The user's gesture in a view chose the current row (a click on a row, a key that moved it).
    void report();

signals:
    // The current row was chosen; the selection is complete.
    void rowChosen(int row);

private:
    int m_held = 0; // gestures and restores under way: moves of the current index wait for them
};

} // namespace loopsmith
