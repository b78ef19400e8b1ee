// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/form_main.h"

#include "transfold/app/app_icon.h"
#include "transfold/core/builtin_pictures.h"
#include "transfold/app/click_widgets.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/app/form_main_layout.h"
#include "transfold/app/get_font_list.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/look.h"
#include "transfold/app/program_paths.h"
#include "transfold/app/surface_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace transfold::app {

namespace {

constexpr int kColorBarWidth = 185;
constexpr int kColorBarHeight = 57;

} // namespace

FormMain::FormMain(const WindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent),
      m_env(environment)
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
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_studio.setYield([this] { letEventsRun(); });
    m_studio.setSizesChanged([this] { syncSizes(); });
    wireEvents();
    runStartUp();
}

FormMain::~FormMain()
{
    m_studio.setYield({});
    m_studio.setSizesChanged({});
}

// Until a window manager has framed the window its frame is unknown, and a window manager may then
// put the inner area where the frame should be. The frame's place is asked for as soon as the
// window exists, and checked again once the window is on view, when the frame is known.
void FormMain::showInPlace()
{
    show();
    if (QWindow* handle = windowHandle()) {
        handle->setFramePosition(kScreenPlace);
        handle->installEventFilter(this);
    }
}

bool FormMain::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = windowHandle();
    if (handle != nullptr && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        handle->removeEventFilter(this);
        if (frameGeometry().topLeft() != kScreenPlace) {
            move(kScreenPlace);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FormMain::wireEvents()
{
    wireMasters();
    wireCaptions();
    connect(m_w.Combo1, &QComboBox::currentIndexChanged, this, [this](int index) { effectSelection(index); });
    // Choosing the entry already shown is a choice too: it sets that entry's maxstep (5 after
    // start-up becomes 4 when the user picks entry 6).
    connect(m_w.Combo1, &QComboBox::activated, this, [this](int index) { effectSelection(index); });
    connect(m_w.Command1, &QPushButton::clicked, this, [this] { Draw(); });
    connect(m_w.Command4, &QPushButton::clicked, this, [this] { previewClick(); });
    connect(m_w.Timer1, &QTimer::timeout, this, [this] { previewTick(); });
    connect(m_w.Command2, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_w.Command5, &QPushButton::clicked, this, [this] { convertToPng(); });
    connect(m_w.Command3, &QPushButton::clicked, this, [this] { End(); });
    connect(m_w.mnend, &QAction::triggered, this, [this] { End(); });
    connect(m_w.mnhelp, &QAction::triggered, this, [this] { Help(); });
    connect(m_w.mnabout, &QAction::triggered, this, [this] { About(); });
    connect(m_w.inner->clicks(), &ClickNotifier::clicked, this, [this] { backgroundClick(); });
    connect(m_w.Frame1->clicks(), &ClickNotifier::clicked, this, [this] { bitmapFrameClick(); });
    connect(m_w.Label4->clicks(), &ClickNotifier::clicked, this, [this] { bitmapFrameClick(); });
    for (int k = 0; k < kSlotCount; ++k) {
        connect(m_w.AniImage[k], &ImageHolder::clicked, this, [this, k] { slotClick(k); });
    }
}

void FormMain::wireMasters()
{
    connect(m_w.HScroll1, &QScrollBar::valueChanged, this, [this] { ApplyWidth(); });
    for (int i = 0; i < 2; ++i) {
        connect(m_w.picMode[i], &QRadioButton::clicked, this, [this, i] { ModeChange(i); });
        connect(m_w.Picture1[i], &HolderFrame::filesDropped, this,
                [this, i](const QStringList& paths) { Drop(i, paths); });
        connect(m_w.Picture1[i], &HolderFrame::clicked, this, [this, i] { holderClick(i); });
        connect(m_w.Master[i], &SurfaceView::clicked, this, [this, i] { masterClick(i); });
        connect(m_w.PicV[i], &QScrollBar::valueChanged, this, [this, i] { Scroll(i, scrollValue(i)); });
    }
}

void FormMain::wireCaptions()
{
    // Every choice of the user, of another face or of the one already shown, is one `activated`;
    // the index change that comes with it is not a pick of its own. The program's own change of the
    // list at start-up runs the pick itself.
    connect(m_w.FontList, &QComboBox::activated, this, [this] { FontPick(); });
    for (int i = 0; i < 2; ++i) {
        connect(m_w.Text1[i], &QPlainTextEdit::textChanged, this, [this, i] { captionChange(i); });
        connect(m_w.Check1[i], &QCheckBox::clicked, this, [this, i] { boldClick(i); });
        connect(m_w.Check2[i], &QCheckBox::clicked, this, [this, i] { shadowClick(i); });
        connect(m_w.FontLabel[i]->clicks(), &ClickNotifier::clicked, this,
                [this, i] { swatchClick(i, true); });
        connect(m_w.Bcolor[i]->clicks(), &ClickNotifier::clicked, this, [this, i] { swatchClick(i, false); });
        connect(m_w.ColorBar[i], &SurfaceView::pointerMoved, this,
                [this, i](QPoint at) { colorPreview(i, at); });
        connect(m_w.ColorBar[i], &SurfaceView::pointerReleased, this,
                [this, i](QPoint at) { ColorPick(i, at); });
    }
}

// Every step that fails is skipped and the next one runs.
void FormMain::runStartUp()
{
    transfold::app::FillFontList(m_w.FontList);
    const int font = m_w.FontList->findText(m_studio.Master(0).fontName(), Qt::MatchFixedString);
    if (font >= 0) {
        m_w.FontList->setCurrentIndex(font);
        FontPick();
    }
    m_w.Combo1->setCurrentIndex(kStartEffect);
    m_studio.setMaxstep(kStartMaxstep);
    m_converter = FindConverter(m_env.executableFolder);
    m_w.Command5->setEnabled(!m_converter.isEmpty());
    setUpColorBars();
}

void FormMain::refreshViews()
{
    for (SurfaceView* view : {m_w.Master[0], m_w.Master[1], m_w.ColorBar[0], m_w.ColorBar[1], m_w.PreView}) {
        view->sync();
    }
}

void FormMain::letEventsRun()
{
    refreshViews();
    QCoreApplication::processEvents();
}

// A timer that is enabled but has no interval yet stays silent; a new interval restarts the count.
void FormMain::setTimerEnabled(bool enabled)
{
    if (enabled == m_timerEnabled) {
        return;
    }
    m_timerEnabled = enabled;
    updateTimer();
}

void FormMain::setTimerInterval(int ms)
{
    m_timerInterval = ms;
    updateTimer();
}

void FormMain::updateTimer()
{
    if (m_timerEnabled && m_timerInterval > 0) {
        m_w.Timer1->start(m_timerInterval);
    } else {
        m_w.Timer1->stop();
    }
}

} // namespace transfold::app
