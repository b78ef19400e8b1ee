// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/masters_controller.h"

#include <algorithm>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"

namespace transfold::app {

namespace {

// The left master sits right of its scroll bar, the right one left of its own.
int MasterLeft(Side side)
{
    return side == Side::Left ? 16 : 0;
}

// The enum's value is the index, so the order of mnfit and of PictureFit must stay the same.
QAction* FitAction(const MasterElements& e, PictureFit fit)
{
    return e.mnfit[static_cast<std::size_t>(fit)];
}

} // namespace

MastersController::MastersController(Studio& studio, const MasterElements& elements, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements)
{}

void MastersController::wire()
{
    connect(m_e.HScroll1, &QScrollBar::valueChanged, this, [this] { ApplyWidth(); });
    // clicked comes from the user's choice and not from setChecked(), so selecting an option in
    // syncModeWidgets() does not start another mode change.
    connect(m_e.picMode[0], &QRadioButton::clicked, this, [this] { ModeChange(MasterMode::Strings); });
    connect(m_e.picMode[1], &QRadioButton::clicked, this, [this] { ModeChange(MasterMode::Picture); });
    for (const Side side : {Side::Left, Side::Right}) {
        const int i = IndexOf(side);
        connect(m_e.Picture1[i], &HolderFrame::filesDropped, this,
                [this, side](const QStringList& paths) { Drop(side, paths); });
        connect(m_e.Picture1[i], &HolderFrame::clicked, this, [this, i] { m_e.Picture1[i]->raise(); });
        connect(m_e.Master[i], &SurfaceView::clicked, this, [this, i] {
            m_e.Frame1->lower();
            m_e.Picture1[i]->raise();
        });
        // The bar's own value is not passed on, as it lacks the sign; scrollValue() puts it back.
        connect(m_e.PicV[i], &QScrollBar::valueChanged, this,
                [this, side] { Scroll(side, scrollValue(side)); });
    }
    for (const PictureFit fit : {PictureFit::Stretch, PictureFit::Fit, PictureFit::Fill}) {
        // triggered is not sent by setChecked(), so showFit() can check an entry without running
        // FitChange().
        connect(FitAction(m_e, fit), &QAction::triggered, this, [this, fit] { FitChange(fit); });
    }
    showFit();
}

void MastersController::FitChange(PictureFit fit)
{
    m_studio.setPictureFit(fit);
    emit viewsChanged();
}

void MastersController::showFit()
{
    FitAction(m_e, m_studio.pictureFit())->setChecked(true);
}

void MastersController::ApplyWidth()
{
    const int width = m_e.HScroll1->value();
    m_studio.ApplyWidth(width);
    m_e.Wlabel->setText(QString::number(width));
    emit viewsChanged();
}

// Reads the studio's width and not the slider's, and leaves the slider where it is.
void MastersController::showWidth()
{
    m_e.Wlabel->setText(QString::number(m_studio.sliderWidth()));
}

void MastersController::ModeChange(MasterMode mode)
{
    m_studio.setMode(mode);
    // Runs after setMode(), since it reads the mode back from the studio.
    syncModeWidgets();
    showWidth();
    emit viewsChanged();
}

// The samples are restored and shown in the drop holders first; ModeChange() then updates the
// widgets and asks for the repaint.
void MastersController::returnToFirstMode()
{
    m_studio.restoreSamplePictures();
    for (int i = 0; i < 2; ++i) {
        m_e.DropPic[i]->setPicture(m_studio.DropPic(i));
    }
    ModeChange(MasterMode::Unchosen);
}

void MastersController::syncModeWidgets()
{
    const bool pictures = m_studio.isPictureMode();
    for (QGroupBox* frame : m_e.Frame2) {
        frame->setEnabled(!pictures);
    }
    QRadioButton* shown = m_e.picMode[pictures ? 1 : 0];
    if (!shown->isChecked()) {
        const QSignalBlocker quiet(shown);
        shown->setChecked(true);
    }
}

Status MastersController::Drop(Side side, const QStringList& paths)
{
    const Status result = m_studio.Drop(side, paths);
    // Returns before any widget is touched, so a failed drop sends no viewsChanged().
    if (!result.ok()) {
        return result;
    }
    const int i = IndexOf(side);
    m_e.DropPic[i]->setPicture(m_studio.DropPic(i));
    syncModeWidgets();
    showWidth();
    emit viewsChanged();
    return result;
}

int MastersController::scrollValue(Side side) const
{
    const int i = IndexOf(side);
    // With a sign of -1, a bar value of 3 counts as a scroll value of -3.
    return m_scrollSign[i] * m_e.PicV[i]->value();
}

void MastersController::syncScrollBars()
{
    syncScrollBar(Side::Left);
    syncScrollBar(Side::Right);
}

void MastersController::syncScrollBar(Side side)
{
    const int i = IndexOf(side);
    QScrollBar* bar = m_e.PicV[i];
    const int maximum = Studio::scrollMaximumFor(m_studio.Master(i).height(), m_e.Picture1[i]->height());
    // The maximum may lie below 0, so the bounds are ordered first: with a maximum of -5, a value
    // of 3 becomes 0 and a value of -8 becomes -5.
    const int value = std::clamp(scrollValue(side), std::min(maximum, 0), std::max(maximum, 0));
    // Changed only after scrollValue() has read the old value, which was stored under the old
    // sign.
    m_scrollSign[i] = maximum < 0 ? -1 : 1;
    {
        // setRange() may itself change the bar's value; blocked signals keep the master from being
        // moved by that half-finished state.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, m_scrollSign[i] * maximum);
        bar->setValue(m_scrollSign[i] * value);
    }
    // Called directly because the bar was silenced, and because the master must be placed even
    // when the value stayed the same.
    Scroll(side, value);
}

void MastersController::Scroll(Side side, int value)
{
    // One scroll step is 10 pixels: a value of 3 puts the master's top at -30, and a value of -2
    // puts it at 20, below the holder's top.
    m_e.Master[IndexOf(side)]->move(MasterLeft(side), -10 * value);
}

} // namespace transfold::app
