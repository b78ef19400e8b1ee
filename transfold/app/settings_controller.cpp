// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/settings_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include "transfold/app/captions_controller.h"
#include "transfold/app/commands_controller.h"
#include "transfold/app/form_main.h"
#include "transfold/app/form_main_sizes.h"
#include "transfold/app/masters_controller.h"
#include "transfold/app/translation.h"
#include "transfold/app/window_services.h"

namespace transfold::app {

namespace {

// A kept place must leave the window's top-left corner on a screen, so that a place from a larger
// or vanished screen still gives a window one can reach.
bool OnSomeScreen(QPoint topLeft)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableVirtualGeometry().contains(topLeft)) {
            return true;
        }
    }
    return false;
}

} // namespace

QRect WrittenPlace()
{
    return {FormMain::kScreenPlace, kWrittenInnerSize};
}

SettingsController::SettingsController(Studio& studio, const SettingsElements& elements,
                                       const SettingsPeers& peers, QWidget* window, QString settingsFile,
                                       MessageSink* messages, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements),
      m_peers(peers),
      m_window(window),
      m_file(std::move(settingsFile)),
      m_messages(messages),
      m_opening(WrittenPlace())
{}

void SettingsController::wire()
{
    connect(m_e.mnafresh, &QAction::triggered, this, [this] { startAfresh(); });
}

void SettingsController::restore()
{
    if (m_file.isEmpty()) {
        return;
    }
    const Result<WindowChoices> read = ReadWindowChoices(m_file);
    if (!read.ok()) {
        m_fileUnusable = true;
        showLater(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                               "The kept settings were not used: %1. The window opens as "
                                               "at its first start, and that file is left as it is."))
                      .arg(read.message()));
        return;
    }
    QStringList skipped = read.warnings();
    apply(read.value(), skipped);
    applyPlace(read.value());
    if (!skipped.isEmpty()) {
        showLater(WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                               "%1: these settings could not be used and start as at a "
                                               "first start:"))
                      .arg(m_file) +
                  QStringLiteral("\r\n") + skipped.join(QStringLiteral("\r\n")));
    }
}

// The values go to the elements and the studio without each element's change handling, which would
// draw the captions once a value; the font pick then applies the width and draws them with all of
// the values in place.
void SettingsController::apply(const WindowChoices& choices, QStringList& skipped)
{
    for (const Side side : {Side::Left, Side::Right}) {
        const int i = IndexOf(side);
        const CaptionChoices& caption = choices.captions[static_cast<std::size_t>(i)];
        {
            const QSignalBlocker quiet(m_e.Text1[i]);
            m_e.Text1[i]->setPlainText(caption.text);
        }
        m_studio.setCaptionText(side, caption.text);
        m_e.Check1[i]->setChecked(caption.bold);
        m_studio.setBold(side, caption.bold);
        m_e.Check2[i]->setChecked(caption.shadow);
        m_studio.Master(i).setForeColor(caption.fore);
        m_studio.Master(i).setBackColor(caption.back);
        m_studio.setShadow(side, caption.shadow);
    }
    m_peers.captions->showColors();
    m_studio.setPictureFit(choices.fit);
    m_peers.masters->showFit();
    {
        const QSignalBlocker quiet(m_e.HScroll1);
        m_e.HScroll1->setValue(choices.width);
    }
    m_studio.setSliderWidth(choices.width);
    // the font pick applies the width and draws the captions
    if (!m_peers.captions->pickFont(choices.font)) {
        skipped << WindowText(
                       QT_TRANSLATE_NOOP("transfold::app::FormMain", "masters/font = %1 (not installed)"))
                       .arg(choices.font);
        m_studio.ApplyWidth();
    }
    // the left caption asks for the drawing; a one-character one leaves it to the right one
    if (m_studio.caption(0).text.size() < 2) {
        m_studio.RedrawCaptions(1);
    }
    m_peers.masters->showWidth();
    m_e.Combo1->setCurrentIndex(choices.effect);
    m_studio.selectEffect(choices.effect);
    m_studio.setMaxstep(choices.maxstep);
    m_peers.commands->setChosenFramesFolder(choices.framesFolder);
    m_peers.commands->setExportChoices(choices.exportChoices);
}

void SettingsController::applyPlace(const WindowChoices& choices)
{
    m_maximized = choices.maximized;
    if (choices.place && OnSomeScreen(choices.place->topLeft())) {
        m_opening = QRect(choices.place->topLeft(), choices.place->size().expandedTo(kWrittenInnerSize));
    }
}

WindowChoices SettingsController::current() const
{
    WindowChoices choices = ChoicesOf(m_studio);
    if (!m_e.FontList->currentText().isEmpty()) {
        choices.font = m_e.FontList->currentText();
    }
    choices.framesFolder = m_peers.commands->chosenFramesFolder();
    choices.exportChoices = m_peers.commands->exportChoices();
    const bool maximized = m_window->isMaximized() || m_window->isFullScreen();
    choices.maximized = maximized;
    // the menu bar and the frame stay as they are; only the inner area's size is kept
    const QSize around = m_window->size() - m_e.inner->size();
    const QPoint frameOffset = m_window->geometry().topLeft() - m_window->frameGeometry().topLeft();
    const QRect normal = maximized ? m_window->normalGeometry() : m_window->geometry();
    if (normal.isValid()) {
        choices.place = QRect(normal.topLeft() - frameOffset, normal.size() - around);
    } else {
        choices.place = m_opening;
    }
    return choices;
}

void SettingsController::save()
{
    if (m_file.isEmpty() || m_fileUnusable) {
        return;
    }
    const Status written = WriteWindowChoices(m_file, current());
    if (!written.ok()) {
        m_messages->showMessage(
            WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "The settings were not kept: %1"))
                .arg(written.message()));
    }
}

void SettingsController::startAfresh()
{
    QStringList skipped;
    m_peers.masters->returnToFirstMode();
    apply(FirstStartChoices(), skipped);
    m_opening = WrittenPlace();
    m_maximized = false;
    emit placeChanged(m_opening, m_maximized);
}

// A note at start waits until the window is on view, so that it stands over the window.
void SettingsController::showLater(const QString& text)
{
    QTimer::singleShot(0, this, [this, text] { m_messages->showMessage(text); });
}

} // namespace transfold::app
