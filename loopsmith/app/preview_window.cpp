// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/preview_window.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "loopsmith/app/gif_animation.h"
#include "loopsmith/app/preview_cells.h"
#include "loopsmith/app/preview_source.h"

namespace loopsmith {
namespace {

// In percent. zoomIn adds 100 at a time and stops here, so 1600 stays 1600.
constexpr int kMostZoom = 1600;

QPushButton* ControlButton(const QString& name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // the keys belong to the window's actions, so that Space never presses a focused button
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The order matters near the end: buildActions puts actions on m_cells, setZoom writes to m_zoom,
// and updateControls uses the buttons and the position label, so all of them must exist by then.
PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Loopsmith Preview"));
    m_source = new PreviewSource(this);
    m_cells = new PreviewCells;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    // The cells grow and shrink with the viewport, which is what makes a fitted picture's scale
    // follow the window's size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    // The cells were made without a parent; from here the scroll area owns and deletes them.
    m_scroll->setWidget(m_cells);
    // Ctrl with the wheel zooms, as in image viewers, instead of scrolling
    m_scroll->viewport()->installEventFilter(this);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("PreviewPosition"));
    // its width is that of the widest position of the frames (see fitPosition), not of the one
    // shown, so that the window does not change size while the animation plays
    m_position->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_zoom = new QLabel(this);
    m_zoom->setObjectName(QStringLiteral("PreviewZoom"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("PreviewMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setStyleSheet(QStringLiteral("color: #B00000"));
    m_back =
        ControlButton(QStringLiteral("PreviewBack"), tr("◀ Previous"), tr("Previous frame (Left)"), this);
    m_play = ControlButton(QStringLiteral("PreviewPlay"), tr("Play"), tr("Play or pause (Space)"), this);
    m_forward = ControlButton(QStringLiteral("PreviewForward"), tr("Next ▶"), tr("Next frame (Right)"), this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_back);
    controls->addWidget(m_play);
    controls->addWidget(m_forward);
    controls->addWidget(m_position, 1);
    controls->addWidget(m_zoom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(controls);
    layout->addWidget(m_message);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("PreviewTimer"));
    // Each frame has its own delay, so the timer is started anew for each one instead of
    // repeating.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PreviewWindow::frameTimeUp);
    m_rebuild = new QTimer(this);
    m_rebuild->setObjectName(QStringLiteral("PreviewRebuild"));
    m_rebuild->setSingleShot(true);
    // Zero means the next pass of the event loop. Starting the timer again while it waits leaves
    // one timeout, so ten setFrames calls in a row end in one rebuild.
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &PreviewWindow::rebuild);
    connect(m_source, &PreviewSource::loaded, this, &PreviewWindow::assembled);
    connect(m_cells, &PreviewCells::scaleChanged, this, &PreviewWindow::showZoom);
    connect(m_source, &PreviewSource::composed, this, &PreviewWindow::composed);
    connect(m_back, &QPushButton::clicked, this, &PreviewWindow::stepBack);
    connect(m_play, &QPushButton::clicked, this, &PreviewWindow::togglePlay);
    connect(m_forward, &QPushButton::clicked, this, &PreviewWindow::stepForward);
    buildActions();
    setZoom(100);
    setMessage({});
    updateControls();
}

// The child objects go with the base class, m_source among them; its destructor waits for its
// thread, so destroying the window can block until the work in hand is done.
PreviewWindow::~PreviewWindow() = default;

// Makes an action that calls `slot` for each of `keys`. The shortcuts work only once the action is
// added to a widget, and they then answer wherever the focus is in this window. The action is
// returned so that buildActions can give some of them a text.
QAction* PreviewWindow::addKeyAction(const QString& name, const QList<QKeySequence>& keys,
                                     void (PreviewWindow::*slot)())
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

void PreviewWindow::buildActions()
{
    addKeyAction(QStringLiteral("PreviewPlayAction"), {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_K)},
                 &PreviewWindow::togglePlay);
    addKeyAction(QStringLiteral("PreviewForwardAction"),
                 {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Period)}, &PreviewWindow::stepForward);
    addKeyAction(QStringLiteral("PreviewBackAction"),
                 {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Comma)}, &PreviewWindow::stepBack);
    QList<QKeySequence> zoomIn = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Ctrl and = is where + lies unshifted on many keyboards
    zoomIn << QKeySequence(Qt::CTRL | Qt::Key_Equal);
    // The texts below are set by place in this list, so the two must keep the same order.
    const QList<QAction*> zooms = {
        addKeyAction(QStringLiteral("PreviewZoomIn"), zoomIn, &PreviewWindow::zoomIn),
        addKeyAction(QStringLiteral("PreviewZoomOut"), QKeySequence::keyBindings(QKeySequence::ZoomOut),
                     &PreviewWindow::zoomOut),
        addKeyAction(QStringLiteral("PreviewZoomActual"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                     &PreviewWindow::zoomActual),
        addKeyAction(QStringLiteral("PreviewZoomFit"), {QKeySequence(Qt::Key_F)}, &PreviewWindow::zoomFit)};
    zooms[0]->setText(tr("Zoom in"));
    zooms[1]->setText(tr("Zoom out"));
    zooms[2]->setText(tr("Actual size (100 %)"));
    zooms[3]->setText(tr("Fit"));
    // the same commands for the mouse, on the cells' context menu
    m_cells->addActions(zooms);
    m_cells->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("PreviewClose"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

// m_delays decides the count; m_unshown is kept at the same length, so an index below this count
// is valid in both.
int PreviewWindow::frameCount() const
{
    return static_cast<int>(m_delays.size());
}

// Keeps copies and marks them stale. A hidden window starts nothing here: showEvent finds m_stale
// set and rebuilds then.
void PreviewWindow::setFrames(const std::vector<FrameEntry>& entries, const MakeOptions& options)
{
    m_entries = entries;
    m_options = options;
    m_stale = true;
    if (isVisible()) {
        m_rebuild->start();
    }
}

void PreviewWindow::rebuild()
{
    m_stale = false;
    // showEvent calls this directly, perhaps with a timeout still pending, which would load the
    // same entries a second time.
    m_rebuild->stop();
    m_source->load(m_entries, m_options);
}

void PreviewWindow::assembled(const QList<int>& delays, const QList<bool>& showable, QSize canvas,
                              const QString& message)
{
    // A timeout left from the animation before must not move the new one on.
    m_timer->stop();
    m_delays = delays;
    m_unshown.assign(static_cast<std::size_t>(delays.size()), false);
    // The source fills both lists in one loop, an entry each per image, so `i` stays within
    // m_unshown.
    for (qsizetype i = 0; i < showable.size(); ++i) {
        m_unshown[static_cast<std::size_t>(i)] = !showable[i];
    }
    setMessage(message);
    fitPosition();
    // Read before m_current is reset below. Frame 5 is kept if the new animation has 6 or more
    // frames; with 4, play starts from frame 0.
    const int keep = m_current >= 0 && m_current < frameCount() ? m_current : 0;
    m_current = -1;
    m_shown = -1;
    // If the kept frame cannot be shown, the next one that can takes its place: with 4 frames and
    // `keep` 2, the rows tried are 3, 0, 1 and then 2 itself. The result is -1 if there are no
    // frames or none can be shown.
    const int first = frameCount() > 0 ? (m_unshown[std::size_t(keep)] ? neighbour(keep, 1) : keep) : -1;
    if (first < 0) {
        // Frames may exist here with none that can be shown. Clearing the lists makes frameCount
        // 0, so the controls and the steps treat this as no animation; the message set above still
        // says why.
        m_delays.clear();
        m_unshown.clear();
        m_cells->setImage(QImage());
        updateControls();
        emit framesAssembled(0);
        return;
    }
    // the cells make room for the canvas before its first frame arrives
    m_cells->makeRoomFor(canvas);
    if (!m_sized) {
        // Later loads while the window stays shown leave its size alone, so a size the user chose
        // survives edits of the list. hideEvent clears the flag.
        m_sized = true;
        fitWindowToCells();
    }
    emit framesAssembled(frameCount());
    goTo(first);
}

void PreviewWindow::composed(int index, const QImage& image, const QString& message)
{
    // Taken even from a picture that is not used below, because the text concerns the whole
    // animation and not just this frame.
    setMessage(message);
    if (index != m_current) {
        return; // made ahead, or overtaken by a later step
    }
    m_cells->setImage(image);
    m_shown = index;
    if (m_late && m_playing) {
        // it came after its time was up: it stays for its whole delay from now
        m_late = false;
        startFrameTimer();
    }
    emit frameShown(index);
}

// A frame whose picture has not arrived yet keeps its place until it has been seen, so that
// frames slower to make than their delays are still all shown, one after another.
void PreviewWindow::frameTimeUp()
{
    // The timer runs from the request, not from the picture's arrival. With a delay of 100 ms and
    // a picture that takes 250 ms, the time is up at 100, m_late is set, and composed starts a
    // fresh 100 ms at 250.
    if (m_shown != m_current) {
        m_late = true;
        return;
    }
    goTo(neighbour(m_current, 1));
}

void PreviewWindow::goTo(int index)
{
    // neighbour gives -1 when no frame can be shown; the current frame then stays.
    if (index < 0) {
        return;
    }
    // Set before the request, since composed accepts only the picture whose index equals
    // m_current. Lateness belonged to the frame being left, so it is cleared too.
    m_current = index;
    m_late = false;
    m_source->request(index);
    updateControls();
    if (m_playing && isVisible()) {
        startFrameTimer();
    }
}

int PreviewWindow::neighbour(int index, int step) const
{
    const int count = frameCount();
    for (int tried = 1; tried <= count; ++tried) {
        // The remainder of a negative number is negative in C++, so `count` is added and the
        // remainder taken again: from 0 with step -1 and 5 frames, -1 becomes 4. The last try
        // comes back to `index` itself, so a lone showable frame is its own neighbour.
        const int next = ((index + step * tried) % count + count) % count;
        if (!m_unshown[static_cast<std::size_t>(next)]) {
            return next;
        }
    }
    return -1;
}

void PreviewWindow::startFrameTimer()
{
    // m_current must be a valid row here; callers make sure of it.
    m_timer->start(PlayedDelayMs(m_delays[m_current]));
}

void PreviewWindow::setMessage(const QString& text)
{
    if (text != m_message->text()) {
        m_message->setText(text);
    }
    // An empty label is hidden so that it takes no room in the layout.
    m_message->setVisible(!text.isEmpty());
}

void PreviewWindow::updateControls()
{
    // Disabling the buttons does not disable the keys, so play and the step methods check the same
    // condition themselves.
    const bool any = frameCount() > 0 && m_current >= 0;
    m_back->setEnabled(any);
    m_play->setEnabled(any);
    m_forward->setEnabled(any);
    // with nothing to play the button offers to play, never to pause
    m_play->setText(any && m_playing ? tr("Pause") : tr("Play"));
    m_position->setText(any ? positionText(m_current) : QString());
}

QString PreviewWindow::positionText(int index) const
{
    const int hundredths = m_delays[index];
    QString position =
        tr("Frame %1 of %2, %3 s").arg(index + 1).arg(frameCount()).arg(hundredths / 100.0, 0, 'f', 2);
    // Delays of 0 and 1 are played longer than declared, so both figures are given: 1 reads "0.01
    // s (played as 0.10 s)", while 2 reads just "0.02 s".
    if (hundredths <= 1) {
        position += tr(" (played as 0.10 s)");
    }
    return position;
}

void PreviewWindow::fitPosition()
{
    const QFontMetrics metrics = m_position->fontMetrics();
    int widest = 0;
    // Every text is measured because the widest need not be the last: a frame with the "played as"
    // note is longer than its neighbours. m_delays must already hold the new animation.
    for (int index = 0; index < frameCount(); ++index) {
        widest = std::max(widest, metrics.horizontalAdvance(positionText(index)));
    }
    const QMargins margins = m_position->contentsMargins();
    m_position->setMinimumWidth(widest + margins.left() + margins.right() + 2 * m_position->margin());
}

void PreviewWindow::setZoom(int percent)
{
    m_cells->setZoom(percent);
    // The label is refreshed here too, so it is right whether or not the cells signal a change of
    // scale.
    showZoom();
}

// A fitted picture's scale follows the cells' size: "fit (47 %)", or "fit (100 %)" where the
// cells hold it whole.
void PreviewWindow::showZoom()
{
    const int percent = m_cells->zoom();
    m_zoom->setText(percent == PreviewCells::kFit ? tr("fit (%1 %)").arg(qRound(m_cells->shownScale() * 100))
                                                  : tr("%1 %").arg(percent));
}

void PreviewWindow::zoomIn()
{
    const int zoom = m_cells->zoom();
    // From the fitted picture the first step is 100 %, whatever scale it was shown at.
    setZoom(zoom == PreviewCells::kFit ? 100 : std::min(zoom + 100, kMostZoom));
}

// Below 100 % comes the fitted picture, the one zoom that shrinks it.
void PreviewWindow::zoomOut()
{
    const int zoom = m_cells->zoom();
    setZoom(zoom <= 100 ? PreviewCells::kFit : zoom - 100);
}

void PreviewWindow::zoomActual()
{
    setZoom(100);
}

void PreviewWindow::zoomFit()
{
    setZoom(PreviewCells::kFit);
}

void PreviewWindow::fitWindowToCells()
{
    ensurePolished();
    // All that surrounds the cells: a window of 640 x 480 with a viewport of 620 x 400 gives 20 x
    // 80, which is added to the size the cells ask for.
    const QSize chrome = size() - m_scroll->viewport()->size();
    QSize wanted = m_cells->sizeHint() + chrome;
    if (const QScreen* shown = screen(); shown != nullptr) {
        // the window's frame takes some of the screen too
        wanted = wanted.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    }
    // The minimum is applied last, so it wins over the screen's limit where the two conflict.
    resize(wanted.expandedTo(minimumSizeHint()));
}

void PreviewWindow::play()
{
    // Set even with no frames, so that goTo starts the timer once an animation arrives. A timer
    // already running is left alone, so playing again does not lengthen the frame's time.
    m_playing = true;
    if (frameCount() > 0 && m_current >= 0 && isVisible() && !m_timer->isActive()) {
        startFrameTimer();
    }
    updateControls();
}

void PreviewWindow::pause()
{
    m_playing = false;
    // If it stayed set, a picture arriving after play resumed would start the frame's time over.
    m_late = false;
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
    // Pausing comes first, because goTo starts the timer while m_playing is set.
    pause();
    if (frameCount() > 0 && m_current >= 0) {
        goTo(neighbour(m_current, 1));
    }
}

void PreviewWindow::stepBack()
{
    pause();
    if (frameCount() > 0 && m_current >= 0) {
        goTo(neighbour(m_current, -1));
    }
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_scroll->viewport() || event->type() != QEvent::Wheel) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A plain wheel, or a sideways movement with Ctrl, is passed on to the scroll area. Otherwise
    // each event is one zoom step, however far the wheel turned, and is consumed.
    if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0) {
        return false;
    }
    if (wheel->angleDelta().y() > 0) {
        zoomIn();
    } else {
        zoomOut();
    }
    return true;
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) {
        // Nothing needs starting here for playback: goTo, called from assembled, starts the timer.
        rebuild();
    } else if (m_playing) {
        play();
    }
}

// A hidden preview holds nothing: its frames and their memory go back, and it assembles them
// again when shown, going on from the frame it showed.
void PreviewWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Both timers stop before the release, so neither can ask the source for a frame or a load
    // while hidden. The release also makes answers still on their way moot, so none of them fills
    // the cells again.
    m_timer->stop();
    m_rebuild->stop();
    m_source->release();
    m_cells->setImage(QImage());
    // The cells are empty now. m_current is left as it is, since assembled reads it to find the
    // frame to go on from.
    m_shown = -1;
    m_sized = false;
    m_stale = true;
}

} // namespace loopsmith
