// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/preview_window.h"

#include <algorithm>
#include <string>

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "loopsmith/app/preview_cells.h"

namespace loopsmith {
namespace {

// Plays a frame list in a window by building the GIF in memory and decoding it again, so what is
// seen comes from the bytes built. setFrames stores the input and marks it stale; rebuild, run by
// a zero-delay timer or by showEvent, turns it into m_frames. From there showFrame displays one
// frame and a single-shot timer leads to the next. m_playing holds the user's wish to play and is
// kept apart from the timer, which may be stopped while the wish stands.
QPushButton* ControlButton(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // the keys belong to the window's actions, so that Space never presses a focused button
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// No texts give an empty string, which rebuild takes as the sign to hide the message label.
QString Lines(const std::vector<std::string>& texts)
{
    QStringList lines;
    for (const std::string& text : texts) {
        lines << QString::fromStdString(text);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Loopsmith Preview"));
    m_cells = new PreviewCells(this);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("PreviewPosition"));
    // its width is that of the widest position of the frames (see fitPosition), not of the one
    // shown, so that the window does not change size while the animation plays
    m_position->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("PreviewMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setStyleSheet(QStringLiteral("color: #B00000"));
    m_back =
        ControlButton(QStringLiteral("PreviewBack"), QStringLiteral("|<"), tr("Previous frame (Left)"), this);
    m_play = ControlButton(QStringLiteral("PreviewPlay"), tr("Pause"), tr("Play or pause (Space)"), this);
    m_forward =
        ControlButton(QStringLiteral("PreviewForward"), QStringLiteral(">|"), tr("Next frame (Right)"), this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_back);
    controls->addWidget(m_play);
    controls->addWidget(m_forward);
    controls->addWidget(m_position, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cells, 1);
    layout->addLayout(controls);
    layout->addWidget(m_message);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("PreviewTimer"));
    // Single shot because delays differ from frame to frame: the handler shows the next frame,
    // then starts the timer anew with that frame's delay.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        showFrame((m_current + 1) % frameCount());
        startFrameTimer();
    });
    m_rebuild = new QTimer(this);
    m_rebuild->setObjectName(QStringLiteral("PreviewRebuild"));
    m_rebuild->setSingleShot(true);
    // Starting a timer that is already pending restarts it, so several setFrames calls in a row
    // end in one rebuild.
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &PreviewWindow::rebuild);
    connect(m_back, &QPushButton::clicked, this, &PreviewWindow::stepBack);
    connect(m_play, &QPushButton::clicked, this, &PreviewWindow::togglePlay);
    connect(m_forward, &QPushButton::clicked, this, &PreviewWindow::stepForward);
    buildActions();
    updateControls();
}

void PreviewWindow::buildActions()
{
    // These actions stay enabled when updateControls disables the buttons, so the slots behind the
    // keys must cope with an empty m_frames themselves.
    const auto add = [this](const QList<QKeySequence>& keys, void (PreviewWindow::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add({QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_K)}, &PreviewWindow::togglePlay);
    add({QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Period)}, &PreviewWindow::stepForward);
    add({QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Comma)}, &PreviewWindow::stepBack);
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

int PreviewWindow::frameCount() const
{
    return static_cast<int>(m_frames.size());
}

int PreviewWindow::currentFrame() const
{
    return m_current;
}

bool PreviewWindow::isPlaying() const
{
    return m_playing;
}

QString PreviewWindow::message() const
{
    return m_message->text();
}

void PreviewWindow::setFrames(const std::vector<FrameEntry>& entries, const MakeOptions& options)
{
    m_entries = entries;
    m_options = options;
    m_stale = true;
    if (isVisible()) {
        m_rebuild->start();
    }
}

// Leaves either a complete new animation or no frames at all, since the old ones are cleared
// before anything can fail.
void PreviewWindow::rebuild()
{
    m_stale = false;
    // showEvent may call this directly while a queued rebuild is pending; stopping it avoids doing
    // the same work twice.
    m_rebuild->stop();
    // The timeout handler indexes m_frames and divides by their count, so it must not be left
    // running while they are replaced.
    m_timer->stop();
    m_frames.clear();
    std::vector<std::uint8_t> bytes;
    const Status built = BuildAnimation(m_entries, m_options, bytes);
    if (!built.ok()) {
        m_message->setText(QString::fromStdString(built.message));
    } else {
        DecodedAnimation decoded = DecodeAnimation(bytes);
        if (decoded.ok()) {
            m_frames = std::move(decoded.frames);
            m_message->setText(Lines(built.warnings));
        } else {
            m_message->setText(decoded.message);
        }
    }
    m_message->setVisible(!m_message->text().isEmpty());
    fitPosition();
    // Frame 4 stays when the new animation has 5 frames and falls back to 0 when it has 3. After a
    // failed build m_current is -1, so the next good one starts at 0.
    const int keep = m_current >= 0 && m_current < frameCount() ? m_current : 0;
    m_current = -1;
    if (m_frames.empty()) {
        m_cells->setImage(QImage());
        updateControls();
        return;
    }
    showFrame(keep);
    if (m_playing) {
        startFrameTimer();
    }
}

// `index` must exist. The timer is left alone, so callers decide whether play goes on, and the
// signal comes last so that listeners already read the new currentFrame.
void PreviewWindow::showFrame(int index)
{
    m_current = index;
    m_cells->setImage(m_frames[static_cast<std::size_t>(index)].image);
    updateControls();
    emit frameShown(index);
}

// Needs a valid m_current; a timer already running starts over with the full delay.
void PreviewWindow::startFrameTimer()
{
    m_timer->start(PlayedDelayMs(m_frames[static_cast<std::size_t>(m_current)].delayHundredths));
}

void PreviewWindow::updateControls()
{
    const bool any = !m_frames.empty();
    m_back->setEnabled(any);
    m_play->setEnabled(any);
    m_forward->setEnabled(any);
    m_play->setText(m_playing ? tr("Pause") : tr("Play"));
    if (!any) {
        m_position->clear();
        return;
    }
    m_position->setText(positionText(m_current));
}

QString PreviewWindow::positionText(int index) const
{
    const int hundredths = m_frames[static_cast<std::size_t>(index)].delayHundredths;
    QString position =
        tr("Frame %1 of %2, %3 s").arg(index + 1).arg(frameCount()).arg(hundredths / 100.0, 0, 'f', 2);
    // The stored delay stays in the text and the played one is added: a delay of 1 reads "0.01 s
    // (played as 0.10 s)".
    if (hundredths <= 1) {
        position += tr(" (played as 0.10 s)");
    }
    return position;
}

// Measures the texts of all frames, because a low-numbered frame with the "played as" note can be
// wider than the last one. The label's size policy ignores its own hint, so this minimum is what
// reserves the room.
void PreviewWindow::fitPosition()
{
    const QFontMetrics metrics = m_position->fontMetrics();
    int widest = 0;
    for (int index = 0; index < frameCount(); ++index) {
        widest = std::max(widest, metrics.horizontalAdvance(positionText(index)));
    }
    const QMargins margins = m_position->contentsMargins();
    m_position->setMinimumWidth(widest + margins.left() + margins.right() + 2 * m_position->margin());
}

// The wish to play is recorded even with no frames or a hidden window; rebuild or showEvent acts
// on it later. A running timer is left alone, so a repeated call does not lengthen the current
// frame.
void PreviewWindow::play()
{
    m_playing = true;
    if (!m_frames.empty() && isVisible() && !m_timer->isActive()) {
        startFrameTimer();
    }
    updateControls();
}

// The time left on the frame is not kept: play gives it its full delay again.
void PreviewWindow::pause()
{
    m_playing = false;
    m_timer->stop();
    updateControls();
}

void PreviewWindow::togglePlay()
{
    if (m_playing) {
        pause();
    } else {
        play();
    }
}

void PreviewWindow::stepForward()
{
    pause();
    if (!m_frames.empty()) {
        showFrame((m_current + 1) % frameCount());
    }
}

void PreviewWindow::stepBack()
{
    pause();
    if (!m_frames.empty()) {
        // The count is added first because % keeps the sign in C++: from frame 0 of 12, (0 + 12 -
        // 1) % 12 is 11, whereas -1 % 12 would be -1.
        showFrame((m_current + frameCount() - 1) % frameCount());
    }
}

// Stale input is assembled first, and rebuild starts the timer itself if playing. Otherwise play
// resumes the frame that was showing; a paused preview needs neither.
void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        rebuild();
    } else if (m_playing) {
        play();
    }
}

// m_playing is left as it is, so showEvent can tell a preview stopped by hiding from one the user
// paused.
void PreviewWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // a hidden preview costs nothing; it goes on where it stopped when shown again
    m_timer->stop();
}

} // namespace loopsmith
