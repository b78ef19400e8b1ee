// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `StatusBar1`: the date and time panels, kept current by a timer, and a free panel that is
// empty until the window has something to say there.
#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace loopsmith {

class StatusClock : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusClock(QWidget* parent = nullptr);

    // Panels counted from 0: date, time, empty.
    QLabel* panel(int index) const;
    // Writes the date and time of this moment into their panels.
    void refresh();
    // Shows `text` in the free panel, until the next note.
    void showNote(const QString& text);

private:
    QLabel* m_date;
    QLabel* m_time;
    QLabel* m_empty;
    QTimer m_timer;
};

} // namespace loopsmith
