// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Loopsmith Preview": a window of its own that plays the frame list as Make would write it,
// assembled in memory (no file is written), over the six backgrounds of the preview page. It
// plays as a browser does: each frame for its own delay (0 and 1 hundredths as 10), the area of
// a frame with disposal 2 given back to the background before the next, transparent pixels
// showing the background. Frames show at 100 % unless zoomed; they are assembled and composited
// off the window's thread, one at a time as they are shown.
#include <vector>

#include <QList>
#include <QTimer>
#include <QWidget>

#include "loopsmith/core/make.h"

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;

namespace loopsmith {

class PreviewCells;
class PreviewSource;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window (also when `parent` is given), hidden until shown; it holds no frames
    // until setFrames.
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

public slots:
    // The frames and options to play, as the window's lists and options hold them now. While
    // the preview is shown they are assembled on another thread, starting on the next pass of
    // the event loop (so that a burst of changes, a drop of many files say, is assembled once);
    // while hidden, when next shown. The frame shown stays when the new animation still has it.
    // A failure (fewer than two frames, a bad delay, a frame that cannot be read) is shown in
    // the window; so is a frame beyond the size limit, and the others still play.
    void setFrames(const std::vector<loopsmith::FrameEntry>& entries, const loopsmith::MakeOptions& options);

signals:
    // The frames last given are assembled: `count` of them (0 when they failed).
    void framesAssembled(int count);
    // A frame is on show, by playing or by a step.
    void frameShown(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The number of frames of the animation shown; 0 when there is none (or it failed).
    int frameCount() const;
    // Plays from the frame shown; pauses on it; the one or the other.
    void play();
    void pause();
    void togglePlay();
    // Pauses and shows the next frame (after the last, the first) or the one before.
    void stepForward();
    void stepBack();
    void buildActions();
    QAction* addKeyAction(const QString& name, const QList<QKeySequence>& keys,
                          void (PreviewWindow::*slot)());
    void rebuild();
    void assembled(const QList<int>& delays, const QList<bool>& showable, QSize canvas,
                   const QString& message);
    void composed(int index, const QImage& image, const QString& message);
    // Makes frame `index` the current one and asks for its picture; while playing, starts the
    // timer that ends it.
    void goTo(int index);
    void frameTimeUp();
    // The next frame that can be shown after `index` (or before it, `step` -1).
    int neighbour(int index, int step) const;
    // Starts the timer that ends the frame shown, for as long as a browser shows it.
    void startFrameTimer();
    void updateControls();
    void setMessage(const QString& text);
    // "Frame 3 of 12, 0.50 s" for frame `index`, which must exist.
    QString positionText(int index) const;
    // Gives the position label the width of the widest position of the frames.
    void fitPosition();
    void zoomIn();
    void zoomOut();
    void zoomActual();
    void zoomFit();
    void setZoom(int percent);
    void showZoom();
    // Sizes the window to show the six cells at the zoom, as far as the screen allows.
    void fitWindowToCells();

    PreviewSource* m_source;
    PreviewCells* m_cells;
    QScrollArea* m_scroll;
    QLabel* m_position;
    QLabel* m_zoom;
    QLabel* m_message;
    QPushButton* m_back;
    QPushButton* m_play;
    QPushButton* m_forward;
    QTimer* m_timer;
    QTimer* m_rebuild; // gathers the changes of one pass of the event loop

    std::vector<FrameEntry> m_entries;
    MakeOptions m_options;
    bool m_stale = false;        // the entries changed since they were last assembled
    bool m_sized = false;        // the window took the cells' size since it was shown
    QList<int> m_delays;         // of each frame, as declared
    std::vector<bool> m_unshown; // frames that cannot be shown
    int m_current = -1;
    int m_shown = -1;    // the frame whose picture the cells show
    bool m_late = false; // the current frame's time is up, but its picture has not come yet
    bool m_playing = true;
};

} // namespace loopsmith
