// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `StatusBar1`: the date and time panels, kept current by a timer, and a free panel that is
// empty until the window has something to say there; it takes the bar's extra width. The panels are named
// "StatusBar1Date", "StatusBar1Time" and "StatusBar1Note".
#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace loopsmith {

class StatusClock : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusClock(QWidget* parent = nullptr);

    // Shows `text` in the free panel, until the next note: cut to the panel's width with "…"
    // when it is wider, and whole in the panel's tooltip.
    void showNote(const QString& text);
    // Empties the free panel and its tooltip.
    void clearNote();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFittedNote();

    // Writes the date and time of this moment into their panels.
    void refresh();

    QLabel* m_date;
    QLabel* m_time;
    QLabel* m_empty;
    QTimer m_timer;
    QString m_note; // the free panel's whole text
};

} // namespace loopsmith
