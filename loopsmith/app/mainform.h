// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `mainform`: Loopsmith's one window. It builds the elements of the window's layout (each
// under its own name, found by objectName), hands them to the controllers of its concepts (the
// frame list, the folder browser, the options, Make, the settings and the commands) and
// connects those. Every command is a named action of the window ("actionMake", "actionOpen", …).
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "loopsmith/app/mainform_widgets.h"
#include "loopsmith/app/program_places.h"

namespace loopsmith {

class AnimationMaker;
class CommonDialog;
class DialogHost;
class FolderBrowser;
class FrameList;
class FrameListFiles;
class OptionsBox;
class PreviewWindow;
class ShellServices;
class SingleInstance;
class WindowActions;
class WindowSettings;

class mainform : public QWidget {
    Q_OBJECT
public:
    // Builds the window in its initial state, writes the preview page when it is missing,
    // restores the settings and then takes `startFiles` (names as the file system's own bytes,
    // a relative one taken from the current folder) in order: a frame list (".lsl") is opened
    // as Open Frame List opens it, the other names are added as a drop of them adds them.
    // `places.folder` receives prev.gif and the two pages. `dialogs` and `shell` must outlive
    // the window.
    mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
             const QList<QByteArray>& startFiles = {}, QWidget* parent = nullptr);
    ~mainform() override;

    // Takes what later starts hand over `instance` (which must outlive the window): their files
    // are added as start files are, at once, also while a dialog of the window is open, and
    // then the window comes to the front, restored when minimized; while one of its modal
    // dialogs is open, that dialog is the one brought to the front and activated.
    void takeLaterStarts(SingleInstance& instance);

signals:
    // The frames, their order, a delay or an option changed: what Make would write now differs.
    void animationChanged();
    // The user asked to see the animation of the frame list played (Ctrl+P, or Preview in the
    // frame list's context menu).
    void previewRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void wireEvents();
    void wireActions();
    // Enables the commands that act on a frame as the frame they would act on allows.
    void updateFrameActions();
    void showFrameListMenu(QPoint place);
    void wireExtras();
    // The frame that Remove, Move Up and Move Down act on: the menu's while the frame list's
    // context menu is open, else the current one; -1 for none.
    int commandRow() const;

    // Writes the five settings; restores them (each one missing or unusable is skipped).
    void inisave();
    void iniload();
    // Adds a file chosen in the open dialog, with the delay "100"; Cancel adds nothing.
    void giffileopen();
    // Joins the frames into the animated GIF that the save dialog names.
    void make();
    void view();
    void addStartFiles(const QList<QByteArray>& files);
    // Whether the window may close: when its frames changed since they were last made or saved,
    // the user is asked to make them first, to discard them or to keep the window open.
    bool mayClose();
    void bringToFront();
    // Opens the preview window (or brings it to the front) over the frames as they stand.
    void showPreview();
    // Hands the frames and options to the preview window when it is open.
    void updatePreview();

    MainformWidgets m_ui;
    CommonDialog* m_dialog;
    FolderBrowser* m_browser;
    FrameList* m_frames;
    OptionsBox* m_options;
    AnimationMaker* m_maker;
    WindowSettings* m_settings;
    WindowActions* m_actions;
    FrameListFiles* m_lists;
    // a top-level window of its own, not a transient of this one, so that each is raised alone
    std::unique_ptr<PreviewWindow> m_preview;
    std::optional<int> m_menuRow; // the frame the open context menu acts on
    bool m_exited = false;
};

} // namespace loopsmith
