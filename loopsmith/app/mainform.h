// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `mainform`: Loopsmith's one window. It builds the elements of the window's layout (each
// under its own name, found by objectName), hands them to the controllers of its concepts (the
// frame list, the folder browser, the options, Make, the settings and the keys) and connects
// those.
#include <memory>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "loopsmith/app/mainform_widgets.h"
#include "loopsmith/app/program_places.h"
#include "loopsmith/core/make.h"

class QAction;
class QListWidget;

namespace loopsmith {

class AnimationMaker;
class CommonDialog;
class DialogHost;
class FolderBrowser;
class FrameList;
class OptionsBox;
class PreviewWindow;
class ShellServices;
class SingleInstance;
class WindowKeys;
class WindowSettings;

class mainform : public QWidget {
    Q_OBJECT
public:
    // Builds the window in its initial state, writes the preview page when it is missing,
    // restores the settings and then adds `startFiles` (see addStartFiles). `places.folder`
    // receives prev.gif and the two pages. `dialogs` and `shell` must outlive the window.
    mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
             const QStringList& startFiles = {}, QWidget* parent = nullptr);
    ~mainform() override;

    // Writes the image-list page beside the program from the rows of `imglist`; a failure is
    // shown as a message naming the page.
    void previwHtm(const QListWidget* imglist);
    // Writes the five settings; restores them (each one missing or unusable is skipped).
    void inisave();
    void iniload();
    // Adds a file chosen in the open dialog, with the delay "100"; Cancel adds nothing.
    void giffileopen();
    // Joins the frames into the animated GIF that the save dialog names.
    void make();
    // Empties the frame list.
    void clearList();
    // Adds each file, in order, as a drop of that one file onto List2 adds it: a relative path
    // is taken from the current folder, and the file's type is not examined.
    void addStartFiles(const QStringList& files);
    // Takes what later starts hand over `instance` (which must outlive the window): their files
    // are added as addStartFiles adds them, at once, also while a dialog of the window is open,
    // and then the window comes to the front (see bringToFront).
    void takeLaterStarts(SingleInstance& instance);
    // Shows the window, restored when minimized, in front and active; while one of its modal
    // dialogs (the open or save dialog, a message) is open, that dialog is the one brought to
    // the front and activated, so that it stays above the window it blocks.
    void bringToFront();
    // Toolbar dispatch by the button's index, counted from 1; other indexes do nothing.
    void toolbarButtonClick(int index);

    // The row selected in List1 and List2, which holds the focus mark in ListTime; -1 for none.
    int currentRow() const;
    // The action of toolbar item `index` (1 … 9), separators included; null for another index.
    QAction* toolbarAction(int index) const;
    // The frame list, for a view that follows it (its entries(), its changed()); owned by the window.
    const FrameList& frameList() const;
    // Make's options as the option elements read now.
    MakeOptions makeOptions() const;

signals:
    // The frames, their order, a delay or an option changed: what Make would write now differs.
    void animationChanged();
    // The user asked to see the animation of the frame list played (Ctrl+P, or Preview in the
    // frame list's context menu).
    void previewRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wireEvents();
    void buildActions();
    void showFrameListMenu(QPoint place);
    void wireExtras();
    void view();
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
    WindowKeys* m_keys;
    // a top-level window of its own, not a transient of this one, so that each is raised alone
    std::unique_ptr<PreviewWindow> m_preview;
    bool m_exited = false;
};

} // namespace loopsmith
