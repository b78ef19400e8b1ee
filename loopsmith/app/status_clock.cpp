// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/status_clock.h"

#include <algorithm>

#include <QDateTime>
#include <QLabel>
#include <QLocale>

namespace loopsmith {

namespace {

constexpr int kPanelHeight = 20;
constexpr int kPanelGap = 2;
constexpr int kNoteWidth = 280;

QLabel* MakePanel(QWidget* parent, int width, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->resize(width, kPanelHeight);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(2);
    return label;
}

} // namespace

StatusClock::StatusClock(QWidget* parent)
    : QStatusBar(parent),
      m_date(MakePanel(this, 96, "StatusBar1Date")),
      m_time(MakePanel(this, 96, "StatusBar1Time")),
      m_empty(MakePanel(this, kNoteWidth, "StatusBar1Note"))
{
    setSizeGripEnabled(false);
    // side by side with a 2-pixel gap, as a status bar's panels stand: 96 + 2 + 96 + 2 + 280
    // fills the window's 476 pixels exactly, which the bar's own layout margins would not
    int left = 0;
    for (QLabel* panel : {m_date, m_time, m_empty}) {
        panel->setGeometry(left, 0, panel->width(), kPanelHeight);
        left += panel->width() + kPanelGap;
    }
    refresh();
    // a one-second tick keeps the minute shown by the short time form current
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &StatusClock::refresh);
    m_timer.start();
}

void StatusClock::showNote(const QString& text)
{
    m_note = text;
    showFittedNote();
}

void StatusClock::clearNote()
{
    showNote(QString());
}

// A note wider than its panel loses its end to "…"; the panel's tooltip holds it whole.
void StatusClock::showFittedNote()
{
    const QMargins frame = m_empty->contentsMargins();
    const int room = m_empty->width() - frame.left() - frame.right() - 2 * m_empty->indent();
    m_empty->setText(m_empty->fontMetrics().elidedText(m_note, Qt::ElideRight, room));
    m_empty->setToolTip(m_note);
}

// The note panel takes what the bar's width leaves beside the date and time.
void StatusClock::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    const int left = m_empty->x();
    m_empty->setGeometry(left, 0, std::max(kNoteWidth, width() - left), kPanelHeight);
    showFittedNote();
}

void StatusClock::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    m_date->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_time->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

} // namespace loopsmith
