// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/form_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QWindow>

#include "transfold/app/app_icon.h"
#include "transfold/app/captions_controller.h"
#include "transfold/app/commands_controller.h"
#include "transfold/app/form_main_layout.h"
#include "transfold/app/form_main_sizes.h"
#include "transfold/app/frames_controller.h"
#include "transfold/app/look.h"
#include "transfold/app/masters_controller.h"
#include "transfold/app/settings_controller.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/builtin_pictures.h"

namespace transfold::app {

namespace {

// Builds the window around one Studio and lets its controllers work on shared widgets and
// surfaces. The constructor's order matters: surfaces are sized, widgets built over them,
// controllers given the widgets, callbacks and signals connected, and only then does start-up run.
// Later changes come back as viewsChanged signals or studio callbacks, and both lead to
// refreshViews().
constexpr int kColorBarWidth = 185;
constexpr int kColorBarHeight = 57;

} // namespace

FormMain::FormMain(Studio& studio, const WindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent),
      m_studio(studio)
{
    setWindowTitle(QStringLiteral("Transfold 1.0"));
    setWindowIcon(WindowIcon());
    move(kScreenPlace);
    for (Surface& bar : m_colorBar) {
        bar.setSize(kColorBarWidth, kColorBarHeight);
        bar.setBackColor(kWindowBackground);
    }
    m_colorBar[0].setPicture(ColorBarPicture());
    m_preView.setSize(407, 47);
    m_preView.setBackColor(kButtonFace);

    m_w = BuildFormMain(this, {&m_studio, {&m_colorBar[0], &m_colorBar[1]}, &m_preView});
    resizeInner(kWrittenInnerSize);

    m_captions = std::make_unique<CaptionsController>(m_studio,
                                                      CaptionElements{m_w.Text1,
                                                                      m_w.Check1,
                                                                      m_w.Check2,
                                                                      m_w.FontList,
                                                                      m_w.FontLabel,
                                                                      m_w.Bcolor,
                                                                      m_w.ColorText,
                                                                      m_w.ColorBar,
                                                                      {&m_colorBar[0], &m_colorBar[1]},
                                                                      m_w.Label5},
                                                      this);
    m_masters = std::make_unique<MastersController>(
        m_studio,
        MasterElements{m_w.HScroll1, m_w.Wlabel, m_w.picMode, m_w.Frame2, m_w.DropPic, m_w.Picture1, m_w.PicV,
                       m_w.Master, m_w.Frame1, m_w.mnfit},
        this);
    m_frames = std::make_unique<FramesController>(
        m_studio,
        FrameElements{m_w.Combo1, m_w.actionDraw, m_w.actionPreview, m_w.Command4, m_w.Timer1, m_w.Frame4,
                      m_w.PreView, &m_preView, m_w.Frame1, m_w.Framepic, m_w.AniImage, m_w.Label4, m_w.inner},
        this);
    m_commands = std::make_unique<CommandsController>(
        m_studio,
        CommandElements{m_w.actionSave, m_w.actionConvert, m_w.Command5, m_w.mnsaveto, m_w.mnframesfolder,
                        m_w.mnexport, m_w.mnend, m_w.mnhelp, m_w.mnabout},
        environment, this);
    m_settings = std::make_unique<SettingsController>(
        m_studio,
        SettingsElements{m_w.Text1, m_w.Check1, m_w.Check2, m_w.FontList, m_w.HScroll1, m_w.Combo1,
                         m_w.mnafresh, m_w.inner},
        SettingsPeers{m_captions.get(), m_masters.get(), m_commands.get()}, this, environment.settingsFile,
        environment.messages, this);
    // the window's children under their concepts' names, so that their signals can be watched;
    // the window deletes them before its elements
    m_captions->setObjectName(QStringLiteral("captions"));
    m_masters->setObjectName(QStringLiteral("masters"));
    m_frames->setObjectName(QStringLiteral("frames"));
    m_commands->setObjectName(QStringLiteral("commands"));
    m_settings->setObjectName(QStringLiteral("settings"));

    m_w.inner->installEventFilter(this);
    m_studio.setYield([this] { letEventsRun(); });
    m_studio.setSizesChanged([this] { syncSizes(); });
    connectControllers();
    runStartUp();
    m_settings->restore();
}

FormMain::~FormMain()
{
    // Both callbacks capture this window. m_studio is destroyed after the controllers, so clearing
    // them first keeps it from calling into a window that is partly gone.
    m_studio.setYield({});
    m_studio.setSizesChanged({});
}

// Until a window manager has framed the window its frame is unknown, and a window manager may then
// put the inner area where the frame should be. The frame's place is asked for as soon as the
// window exists, and checked again once the window is on view, when the frame is known.
void FormMain::showInPlace()
{
    const QRect place = m_settings->openingPlace();
    resizeInner(place.size());
    move(place.topLeft());
    show();
    // shown at its own size first, which it takes again once it is no longer maximized
    if (m_settings->opensMaximized()) {
        showMaximized();
    }
    if (QWindow* handle = windowHandle()) {
        handle->setFramePosition(place.topLeft());
        handle->installEventFilter(this);
    }
}

void FormMain::takePlace(const QRect& place, bool maximized)
{
    if (maximized) {
        showMaximized();
        return;
    }
    showNormal();
    resizeInner(place.size());
    move(place.topLeft());
}

// The menu bar above the inner area keeps its own height.
void FormMain::resizeInner(QSize inner)
{
    resize(inner.width(), inner.height() + menuBar()->sizeHint().height());
}

// The elements that follow the inner area's size, and what depends on where they lie: the
// thumbnails, the centred preview and the scroll bars' ranges.
void FormMain::arrange()
{
    ArrangeForSize(m_w, m_w.inner->size());
    m_frames->fitPreview();
    m_frames->placeThumbnails();
    m_masters->syncScrollBars();
}

void FormMain::closeEvent(QCloseEvent* event)
{
    m_settings->save();
    QMainWindow::closeEvent(event);
}

bool FormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_w.inner && event->type() == QEvent::Resize) {
        arrange();
        return QMainWindow::eventFilter(watched, event);
    }
    QWindow* handle = windowHandle();
    if (handle != nullptr && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        handle->removeEventFilter(this);
        const QPoint place = m_settings->openingPlace().topLeft();
        if (!isMaximized() && frameGeometry().topLeft() != place) {
            move(place);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FormMain::connectControllers()
{
    m_masters->wire();
    m_captions->wire();
    m_frames->wire();
    m_commands->wire();
    m_settings->wire();
    connect(m_settings.get(), &SettingsController::placeChanged, this, &FormMain::takePlace);
    connect(m_captions.get(), &CaptionsController::fontPicked, m_masters.get(),
            &MastersController::showWidth);
    connect(m_frames.get(), &FramesController::drawn, m_commands.get(), &CommandsController::enableSave);
    connect(m_commands.get(), &CommandsController::closeRequested, this, &QWidget::close);
    connect(m_captions.get(), &CaptionsController::viewsChanged, this, [this] { refreshViews(); });
    connect(m_masters.get(), &MastersController::viewsChanged, this, [this] { refreshViews(); });
    connect(m_frames.get(), &FramesController::viewsChanged, this, [this] { refreshViews(); });
}

// Every step that fails is skipped and the next one runs.
void FormMain::runStartUp()
{
    m_captions->startUp();
    m_frames->startUp();
    m_commands->startUp();
    m_captions->setUpColorBars();
}

// After every SetPicSize: the views take the surfaces' sizes, the preview and the scroll bars
// follow the masters.
void FormMain::syncSizes()
{
    // Comes before the refresh, so that the views also show what it changed in the preview.
    m_frames->fitPreview();
    refreshViews();
    m_masters->syncScrollBars();
}

void FormMain::refreshViews()
{
    // Syncs the same five views whatever changed, so callers need not say which surface is new.
    for (SurfaceView* view : {m_w.Master[0], m_w.Master[1], m_w.ColorBar[0], m_w.ColorBar[1], m_w.PreView}) {
        view->sync();
    }
}

void FormMain::letEventsRun()
{
    // The views are synced first so that the repaints handled next show the current pixels.
    // processEvents() also delivers clicks and timers, so handlers can run in the middle of the
    // studio call that yielded.
    refreshViews();
    QCoreApplication::processEvents();
}

} // namespace transfold::app
