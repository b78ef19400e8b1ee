// SPDX-License-Identifier: GPL-3.0-or-later
// formMain: the masters' sizes, the mode, drops, scrolling and the holders' stacking.
#include "transfold/app/form_main.h"

#include "transfold/app/click_widgets.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/core/rounding.h"
#include "transfold/app/surface_view.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace transfold::app {

namespace {

int MasterLeft(int i)
{
    return i == 0 ? 16 : 0;
}

} // namespace

void FormMain::ApplyWidth()
{
    const int width = m_w.HScroll1->value();
    m_studio.ApplyWidth(width);
    m_w.Wlabel->setText(QString::number(width));
    refreshViews();
}

void FormMain::ModeChange(int i)
{
    m_studio.ModeChange(i);
    syncModeWidgets();
    m_w.Wlabel->setText(QString::number(m_studio.sliderWidth()));
    refreshViews();
}

void FormMain::syncModeWidgets()
{
    const bool pictures = m_studio.isPictureMode();
    for (QGroupBox* frame : m_w.Frame2) {
        frame->setEnabled(!pictures);
    }
    QRadioButton* shown = m_w.picMode[pictures ? 1 : 0];
    if (!shown->isChecked()) {
        const QSignalBlocker quiet(shown);
        shown->setChecked(true);
    }
}

// The engine runs the mode change to Picture itself once the picture is loaded; a drop that fails
// ends silently with nothing changed.
void FormMain::Drop(int i, const QStringList& paths)
{
    const Status result = m_studio.Drop(i, paths);
    if (!result.ok()) {
        return;
    }
    m_w.DropPic[i]->setPicture(m_studio.DropPic(i));
    syncModeWidgets();
    m_w.Wlabel->setText(QString::number(m_studio.sliderWidth()));
    refreshViews();
}

// After every SetPicSize: the views take the surfaces' sizes, the scroll bars their new maxima,
// PreView (W + 2) x (H + 2) centred in Frame4.
void FormMain::syncSizes()
{
    const int w = m_studio.Master(0).width();
    const int h = m_studio.Master(0).height();
    m_preView.setSize(w, h);
    refreshViews();
    m_w.PreView->move(RoundToInt((m_w.Frame4->width() - w) / 2.0),
                      RoundToInt((m_w.Frame4->height() - h) / 2.0));
    for (int i = 0; i < 2; ++i) {
        syncScrollBar(i);
    }
}

// PicV(i)'s scroll value runs from 0 (thumb at the top) to a maximum that may be negative. A
// scroll bar holds it as its own value times m_scrollSign, so the bar's range is always [0, |max|]:
// the thumb at the top is 0 and each arrow moves the thumb its own way.
int FormMain::scrollValue(int i) const
{
    return m_scrollSign[i] * m_w.PicV[i]->value();
}

void FormMain::setScrollValue(int i, int value)
{
    m_w.PicV[i]->setValue(m_scrollSign[i] * value);
}

// A value outside the new range is brought to its nearer end, and the master follows at once.
void FormMain::syncScrollBar(int i)
{
    QScrollBar* bar = m_w.PicV[i];
    const int maximum = m_studio.scrollMaximum(i);
    const int value = std::clamp(scrollValue(i), std::min(maximum, 0), std::max(maximum, 0));
    m_scrollSign[i] = maximum < 0 ? -1 : 1;
    {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, m_scrollSign[i] * maximum);
        bar->setValue(m_scrollSign[i] * value);
    }
    Scroll(i, value);
}

void FormMain::Scroll(int i, int value)
{
    m_w.Master[i]->move(MasterLeft(i), -10 * value);
}

void FormMain::masterClick(int i)
{
    m_w.Frame1->lower();
    m_w.Picture1[i]->raise();
}

void FormMain::holderClick(int i)
{
    m_w.Picture1[i]->raise();
}

} // namespace transfold::app
