// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/frames_controller.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "transfold/app/click_widgets.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/app/translation.h"
#include "transfold/core/rounding.h"
#include "transfold/core/surface.h"

namespace transfold::app {

namespace {

// Draws the frames of the chosen effect into the thumbnail slots and plays them back in the
// preview. wire() connects the elements, after which the Combo1 choice goes to the studio, Draw()
// has the studio make the frames and fills a slot as each one arrives, and previewTick() shows the
// slots' pictures in turn. Draw() and the preview share one timer, which runs only while it is
// both enabled and has an interval above 0; a draw therefore halts playback until its slots are
// filled.
const char* const kStop = QT_TRANSLATE_NOOP("transfold::app::FormMain", "STOP");
const char* const kPreview = QT_TRANSLATE_NOOP("transfold::app::FormMain", "Preview");
// The constants hold the source texts, so each use goes through WindowText; %1 takes the frame's
// number, counted from 1.
const char* const kPreviewTitle = QT_TRANSLATE_NOOP("transfold::app::FormMain", "preview %1");

} // namespace

FramesController::FramesController(Studio& studio, const FrameElements& elements, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements)
{}

void FramesController::wire()
{
    const auto select = [this](int index) { m_studio.selectEffect(index); };
    connect(m_e.Combo1, &QComboBox::currentIndexChanged, this, select);
    // Choosing the entry already shown is a choice too: it sets that entry's maxstep (5 after
    // start-up becomes 4 when the user picks entry 6).
    connect(m_e.Combo1, &QComboBox::activated, this, select);
    connect(m_e.actionDraw, &QAction::triggered, this, [this] { Draw(); });
    // SAVE and Export draw stale frames again as Draw does, thumbnails and all
    m_studio.setRedraw([this] { Draw(); });
    connect(m_e.actionPreview, &QAction::triggered, this, [this] { previewClick(); });
    connect(m_e.Timer1, &QTimer::timeout, this, [this] { previewTick(); });
    const auto raiseFrame1 = [this] { m_e.Frame1->raise(); };
    connect(m_e.Frame1->clicks(), &ClickNotifier::clicked, this, raiseFrame1);
    connect(m_e.Label4->clicks(), &ClickNotifier::clicked, this, raiseFrame1);
    connect(m_e.background->clicks(), &ClickNotifier::clicked, this, [this] { m_e.Frame1->lower(); });
    for (int k = 0; k < kSlotCount; ++k) {
        connect(m_e.AniImage[k], &ImageHolder::clicked, this, [this, k] { slotClick(k); });
    }
}

void FramesController::startUp()
{
    // Once wired, a change of index runs selectEffect, which sets the entry's own maxstep;
    // kStartMaxstep has to be set after it or it would be overwritten.
    m_e.Combo1->setCurrentIndex(kStartEffect);
    m_studio.setMaxstep(kStartMaxstep);
}

void FramesController::Draw()
{
    // A call that arrives during a draw, even from a handler of drawn(), returns at once without
    // drawing.
    if (m_drawing) {
        return;
    }
    m_drawing = true;
    setTimerEnabled(false);
    m_e.Frame1->raise();
    const int ptn = m_e.Combo1->currentIndex();
    // Emptied first, so that a slot the new draw does not reach keeps no picture from the last
    // one.
    for (ImageHolder* slot : m_e.AniImage) {
        slot->setPicture(Picture());
    }
    m_studio.Draw(ptn, [this](int ofset, int maxstep) {
        ImageHolder* slot = m_e.AniImage[ofset];
        slot->raise();
        slot->setPicture(m_studio.AniImage()[ofset]);
        // Set before placeThumbnail, which reads it. It stays that of the drawn frames when
        // another effect is chosen later, so placeThumbnails can lay them out again correctly.
        m_drawnMaxstep = maxstep;
        placeThumbnail(ofset);
    });
    emit drawn();
    setTimerEnabled(true);
    // The caption doubles as the playing state. Frame1 was raised at the start of the draw, so a
    // preview in progress has to be brought back to the front.
    if (m_e.Command4->text() == WindowText(kStop)) {
        m_e.Frame4->raise();
    }
    m_drawing = false;
}

void FramesController::placeThumbnail(int ofset)
{
    ImageHolder* slot = m_e.AniImage[ofset];
    const SlotPlace place = ThumbnailPlace(ofset, m_drawnMaxstep, m_e.Framepic->width(),
                                           m_e.Framepic->height(), slot->width(), slot->height());
    slot->move(place.left, place.top);
}

void FramesController::placeThumbnails()
{
    for (int ofset = 0; ofset <= m_drawnMaxstep && ofset < kSlotCount; ++ofset) {
        placeThumbnail(ofset);
    }
}

void FramesController::previewClick()
{
    const bool playing = m_e.Frame4->isHidden();
    m_e.Frame4->setVisible(playing);
    setTimerEnabled(playing);
    m_e.Command4->setText(playing ? WindowText(kStop) : WindowText(kPreview));
    // The first tick follows almost at once and sets the real interval itself; when the preview is
    // being stopped, the timer is already disabled and this does not start it.
    setTimerInterval(1);
    m_e.Frame4->raise();
    m_previewCounter = 0;
}

void FramesController::previewTick()
{
    const int n = m_previewCounter;
    // The interval set here is how long frame n stays: with maxstep 5 the counter runs 0 to 5,
    // frames 0 and 5 stay 2000 ms and the four between 100 ms each, 4400 ms a round.
    setTimerInterval(n == 0 || n == m_studio.maxstep() ? 2000 : 100);
    m_e.Frame4->setTitle(WindowText(kPreviewTitle).arg(n + 1));
    m_e.previewPicture->setPicture(m_e.AniImage[std::clamp(n, 0, kSlotCount - 1)]->picture());
    emit viewsChanged();
    QCoreApplication::processEvents();
    m_previewCounter = (n + 1) % (m_studio.maxstep() + 1);
}

// PreView is (W + 2) x (H + 2), centred in Frame4.
void FramesController::fitPreview()
{
    // Dividing by 2.0 below keeps the half pixel for RoundToInt to settle.
    const int w = m_studio.Master(0).width();
    const int h = m_studio.Master(0).height();
    m_e.previewPicture->setSize(w, h);
    m_e.PreView->sync();
    m_e.PreView->move(RoundToInt((m_e.Frame4->width() - w) / 2.0),
                      RoundToInt((m_e.Frame4->height() - h) / 2.0));
}

void FramesController::slotClick(int k)
{
    m_e.Frame1->raise();
    m_e.AniImage[k]->raise();
}

// A timer that is enabled but has no interval yet stays silent; a new interval restarts the count.
void FramesController::setTimerEnabled(bool enabled)
{
    // Starting a QTimer again restarts its countdown, so a call that changes nothing must not
    // reach updateTimer.
    if (enabled == m_timerEnabled) {
        return;
    }
    m_timerEnabled = enabled;
    updateTimer();
}

void FramesController::setTimerInterval(int ms)
{
    m_timerInterval = ms;
    m_e.Timer1->setInterval(ms);
    updateTimer();
}

void FramesController::updateTimer()
{
    if (m_timerEnabled && m_timerInterval > 0) {
        m_e.Timer1->start(m_timerInterval);
    } else {
        m_e.Timer1->stop();
    }
}

} // namespace transfold::app
