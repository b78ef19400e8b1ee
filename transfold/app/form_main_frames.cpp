// SPDX-License-Identifier: GPL-3.0-or-later
// formMain: the effect list, Draw with its thumbnails, and the looping preview.
#include "transfold/app/form_main.h"

#include "transfold/app/click_widgets.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace transfold::app {

namespace {

const char* const kStop = QT_TRANSLATE_NOOP("transfold::app::FormMain", "STOP");

} // namespace

void FormMain::effectSelection(int index)
{
    m_studio.selectEffect(index);
}

// A Draw clicked while one runs (at one of its yields) is ignored: it would refill the slots that
// the running one is still filling.
void FormMain::Draw()
{
    if (m_drawing) {
        return;
    }
    m_drawing = true;
    setTimerEnabled(false);
    m_w.Frame1->raise();
    const int ptn = m_w.Combo1->currentIndex();
    for (ImageHolder* slot : m_w.AniImage) {
        slot->setPicture(Picture());
    }
    m_studio.Draw(ptn, [this](int ofset, int maxstep) {
        ImageHolder* slot = m_w.AniImage[ofset];
        slot->raise();
        slot->setPicture(m_studio.AniImage()[ofset]);
        const SlotPlace place = ThumbnailPlace(ofset, maxstep, m_w.Framepic->width(), m_w.Framepic->height(),
                                               slot->width(), slot->height());
        slot->move(place.left, place.top);
    });
    m_w.Command2->setEnabled(true);
    setTimerEnabled(true);
    if (m_w.Command4->text() == tr(kStop)) {
        m_w.Frame4->raise();
    }
    m_drawing = false;
}

void FormMain::previewClick()
{
    const bool playing = m_w.Frame4->isHidden();
    m_w.Frame4->setVisible(playing);
    setTimerEnabled(playing);
    m_w.Command4->setText(playing ? tr(kStop) : tr("Preview"));
    setTimerInterval(1);
    m_w.Frame4->raise();
    m_previewCounter = 0;
}

void FormMain::previewTick()
{
    const int n = m_previewCounter;
    setTimerInterval(n == 0 || n == m_studio.maxstep() ? 2000 : 100);
    m_w.Frame4->setTitle(tr("preview %1").arg(n + 1));
    m_preView.setPicture(m_w.AniImage[std::clamp(n, 0, kSlotCount - 1)]->picture());
    letEventsRun();
    m_previewCounter = (n + 1) % (m_studio.maxstep() + 1);
}

} // namespace transfold::app
