// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// formMain: the Transfold window. It builds the elements and connects them to the controllers of
// its concepts (captions, masters, frames, commands) over the engine's Studio; the drawing,
// fitting, compositing and file writing are the engine's.
#include <array>
#include <memory>

#include <QMainWindow>
#include <QPoint>
#include <QSize>

#include "transfold/app/form_main_widgets.h"
#include "transfold/app/window_services.h"
#include "transfold/core/studio.h"
#include "transfold/core/surface.h"

namespace transfold::app {

class CaptionsController;
class CommandsController;
class FramesController;
class MastersController;
class SettingsController;

class FormMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window over `studio`, which holds the window's state, and runs start-up. The
    // studio and the environment's services must outlive the window.
    FormMain(Studio& studio, const WindowEnvironment& environment, QWidget* parent = nullptr);
    ~FormMain() override;

    // Where the window's outer frame, title bar included, lies on the screen.
    static constexpr QPoint kScreenPlace{31, 38};
    // show(), with the outer frame at kScreenPlace and the inner area 754 x 549, or where and as
    // large (or maximized) as the window was when it last closed.
    void showInPlace();

    // The masters on view, which the pictures given at start are dropped on.
    MastersController& masters() { return *m_masters; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's choices are kept as it closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControllers();
    void runStartUp();
    void syncSizes();
    void refreshViews();
    void letEventsRun();
    void takePlace(const QRect& place, bool maximized);
    void resizeInner(QSize inner);
    void arrange();

    Studio& m_studio;
    std::array<Surface, 2> m_colorBar;
    Surface m_preView;
    FormMainWidgets m_w;
    std::unique_ptr<CaptionsController> m_captions;
    std::unique_ptr<MastersController> m_masters;
    std::unique_ptr<FramesController> m_frames;
    std::unique_ptr<CommandsController> m_commands;
    std::unique_ptr<SettingsController> m_settings;
};

} // namespace transfold::app
