// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include "loopsmith/app/animation_maker.h"
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/frame_name_delegate.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/list_hover_tips.h"
#include "loopsmith/app/mainform_layout.h"
#include "loopsmith/app/options_box.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/app/toolbar_button.h"
#include "loopsmith/app/window_keys.h"
#include "loopsmith/app/window_settings.h"

namespace loopsmith {

// Builds the main window and joins its parts, which do the work themselves. Files chosen in the
// browser go to m_frames; changes to the frames or the options refresh an open preview; make hands
// both to m_maker. Toolbar buttons, keys and the frame menu lead to the same few operations, so a
// change to one of these reaches each way of calling it.
mainform::mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
                   const QStringList& startFiles, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_ui(BuildMainform(this)),
      m_dialog(new CommonDialog(dialogs, this)),
      m_browser(new FolderBrowser(m_ui.Drive1, m_ui.Dir1, m_ui.File1, this)),
      m_frames(new FrameList(m_ui.ListTime, m_ui.List1, m_ui.List2, m_ui.Text2, this)),
      m_options(new OptionsBox(m_ui.Check1, m_ui.Option1, m_ui.Option2, m_ui.Text3, this)),
      m_maker(new AnimationMaker(this, std::move(places), *m_dialog, shell, m_ui.Check2, this)),
      m_settings(new WindowSettings(this, *m_browser, *m_dialog, m_ui.Check2, this)),
      m_keys(new WindowKeys(this, {m_ui.Text2, m_ui.Text3}, this)),
      m_preview(std::make_unique<PreviewWindow>())
{
    // The signals are connected before the settings are loaded and the start files added, so that
    // whatever those two steps emit is heard by the other parts.
    wireEvents();
    buildActions();
    wireExtras();
    m_maker->writePreviewPageIfMissing();
    iniload();
    addStartFiles(startFiles);
}

// Deleting m_preview needs the complete PreviewWindow type, which is included here.
mainform::~mainform() = default;

void mainform::wireEvents()
{
    // The slots are counted from 1, as in toolbarButtonClick, and an empty slot is passed over.
    // The index is captured by value, since the loop variable is gone when a click comes.
    for (int index = 1; index < static_cast<int>(m_ui.toolbarButtons.size()); ++index) {
        if (ToolbarButton* button = m_ui.toolbarButtons[index]) {
            connect(button, &QToolButton::clicked, this, [this, index] { toolbarButtonClick(index); });
        }
    }
    connect(m_browser, &FolderBrowser::filesChosen, m_frames, &FrameList::addChosen);
    connect(m_frames, &FrameList::transparentIndexRead, m_options, &OptionsBox::showIndex);
    connect(m_maker, &AnimationMaker::made, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_maker, &AnimationMaker::notMade, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_frames, &FrameList::changed, this, &mainform::animationChanged);
    connect(m_options, &OptionsBox::changed, this, &mainform::animationChanged);
    connect(m_ui.Command1, &QPushButton::clicked, this, &mainform::make);
    // Without this policy Qt would not emit customContextMenuRequested, and the menu would never
    // open.
    m_ui.List2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.List2, &QWidget::customContextMenuRequested, this, &mainform::showFrameListMenu);
}

namespace {

// " (Ctrl+M)": a tooltip names its key after its own text.
QString KeySuffix(WindowKeys::Command command)
{
    return QStringLiteral(" (") + WindowKeys::keyName(command) + QLatin1Char(')');
}

} // namespace

void mainform::buildActions()
{
    using Command = WindowKeys::Command;
    const auto on = [this](Command command) { return m_keys->action(command); };
    connect(on(Command::Make), &QAction::triggered, this, &mainform::make);
    connect(on(Command::Open), &QAction::triggered, this, &mainform::giffileopen);
    connect(on(Command::Help), &QAction::triggered, this, [this] { toolbarButtonClick(8); });
    connect(on(Command::Undo), &QAction::triggered, m_frames, &FrameList::undo);
    connect(on(Command::Redo), &QAction::triggered, m_frames, &FrameList::redo);
    connect(on(Command::Remove), &QAction::triggered, m_frames, &FrameList::removeCurrent);
    connect(on(Command::MoveUp), &QAction::triggered, m_frames, [this] { m_frames->moveCurrent(-1); });
    connect(on(Command::MoveDown), &QAction::triggered, m_frames, [this] { m_frames->moveCurrent(1); });
    connect(on(Command::Preview), &QAction::triggered, this, &mainform::previewRequested);

    // The key is appended to the text already there, so this method must run only once.
    m_ui.List2->setToolTip(m_ui.List2->toolTip() + KeySuffix(Command::Remove));
    // Enter in the file list adds the selected files, as a double-click does
    m_ui.File1->setToolTip(m_ui.File1->toolTip() + QStringLiteral(" (Enter)"));
    // The indexes are those of the cases in toolbarButtonClick. These three slots must hold a
    // button, as the loop does not test for empty ones.
    const struct {
        int index;
        Command command;
    } buttons[] = {{1, Command::Make}, {2, Command::Open}, {8, Command::Help}};
    for (const auto& button : buttons) {
        ToolbarButton* shown = m_ui.toolbarButtons[button.index];
        shown->setToolTip(shown->text() + KeySuffix(button.command));
    }
}

// The menu acts on the frame under the pointer (the current one when the pointer is on no
// row), and its heading names that frame's file. A right click does not make the frame
// current, so the heading tells which frame the menu means when it is not the highlighted one.
void mainform::showFrameListMenu(QPoint place)
{
    using Command = WindowKeys::Command;
    const QModelIndex pointed = m_ui.List2->indexAt(place);
    // The row is negative when the pointer is on no row and there is no current frame. List1 then
    // gives no item, so the heading is left out, and the three row entries are disabled.
    const int row = pointed.isValid() ? pointed.row() : m_frames->currentRow();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("List2Menu"));
    if (const QListWidgetItem* path = m_ui.List1->item(row)) {
        menu.addSection(QFileInfo(path->text()).fileName());
    }
    // the menu's own entries, bound to that row; they show the window's keys, which act on the
    // current frame
    const auto entry = [&](Command command, bool enabled, std::function<void()> act) {
        const QAction* shared = m_keys->action(command);
        QAction* action = menu.addAction(shared->text());
        action->setShortcuts(shared->shortcuts());
        // The entries only display the keys. With a wider context they would clash with the
        // window's own actions, and Qt triggers neither of two actions whose shortcuts are
        // ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, std::move(act));
    };
    entry(Command::Remove, row >= 0, [this, row] { m_frames->removeRow(row); });
    // The first row cannot go up and the last cannot go down: of 3 rows, row 0 has only the way
    // down and row 2 only the way up.
    entry(Command::MoveUp, row > 0, [this, row] { m_frames->moveRowBy(row, -1); });
    entry(Command::MoveDown, row >= 0 && row + 1 < m_frames->count(),
          [this, row] { m_frames->moveRowBy(row, 1); });
    menu.addSeparator();
    // The preview does not depend on a row, so the window's own action serves here.
    menu.addAction(m_keys->action(Command::Preview));
    // The place is in viewport coordinates, as a list reports it, and so is mapped from the
    // viewport. exec returns when the menu has closed, so the menu can live on the stack.
    menu.exec(m_ui.List2->viewport()->mapToGlobal(place));
}

void mainform::wireExtras()
{
    connect(this, &mainform::previewRequested, this, &mainform::showPreview);
    connect(this, &mainform::animationChanged, this, &mainform::updatePreview);
    // the full path that List1 holds in the row of a List2 row
    const auto fullPath = [list1 = m_ui.List1](int row) {
        // A row that List1 does not have gives an empty path, which both users of this function
        // take as no file.
        const QListWidgetItem* item = list1->item(row);
        return item != nullptr ? item->text() : QString();
    };
    // a List2 row whose display path has lost the end of the name draws the name itself
    m_ui.List2->setItemDelegate(new FrameNameDelegate(fullPath, m_ui.List2));
    // a List2 row shows the picture of List1's path in the same row
    new ListHoverTips(m_ui.List2, fullPath);
    // The rows of File1 hold bare names, so the folder is joined on. ListHoverTips asks only for
    // the row of an item it has found, so the item exists.
    new ListHoverTips(m_ui.File1, [file1 = m_ui.File1](int row) {
        return QDir(file1->folder()).filePath(file1->item(row)->text());
    });
}

void mainform::showPreview()
{
    // The frames are set before the window is shown, because updatePreview leaves a hidden preview
    // alone and its content may be out of date.
    m_preview->setFrames(m_frames->entries(), m_options->makeOptions());
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void mainform::updatePreview()
{
    // Changes made while the preview is hidden cost nothing here; showPreview hands over the
    // current frames when it opens.
    if (m_preview->isVisible()) {
        m_preview->setFrames(m_frames->entries(), m_options->makeOptions());
    }
}

void mainform::previwHtm(const QListWidget* imglist)
{
    m_maker->writeImageListPage(imglist);
}

void mainform::inisave()
{
    m_settings->save();
}

void mainform::iniload()
{
    m_settings->load();
}

void mainform::giffileopen()
{
    // The dialog's file name is set back to this one after the files are added, so a completed
    // open leaves the name as it was.
    const QString remembered = m_dialog->fileName();
    if (!m_dialog->showOpen()) {
        return;
    }
    const QString chosen = m_dialog->fileName();
    if (!m_browser->showFolderOf(chosen)) {
        return;
    }
    QStringList files;
    for (const QString& file : m_dialog->openedFiles()) {
        // Folders and names that no longer exist are dropped; the rest go on as absolute paths, in
        // the dialog's order.
        if (const QFileInfo info(file); info.isFile()) {
            files << info.absoluteFilePath();
        }
    }
    m_frames->addOpened(files);
    m_dialog->setFileName(remembered);
}

void mainform::make()
{
    m_maker->make(m_frames->entries(), m_options->makeOptions());
}

void mainform::clearList()
{
    m_frames->clear();
}

void mainform::addStartFiles(const QStringList& files)
{
    // the absolute file URLs that a file manager's drop of these files carries
    QList<QUrl> urls;
    // Serves both this start's files and those sent by later starts. A relative name is resolved
    // against this process's working folder, so a later start must send absolute ones.
    for (const QString& file : files) {
        if (!file.isEmpty()) {
            urls << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        }
    }
    m_frames->addDropped(DropList::localFiles(urls));
}

void mainform::takeLaterStarts(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::addFilesRequested, this, &mainform::addStartFiles);
    connect(&instance, &SingleInstance::raiseRequested, this, &mainform::bringToFront);
}

// Activating the window itself while a dialog blocks it would put the window over its own
// dialog, or leave the keyboard in a window that takes no input.
void mainform::bringToFront()
{
    QWidget* front = this;
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
        front = modal;
    }
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    // The dialog is raised after the window, which would otherwise cover it, and is then the one
    // activated.
    if (front != this) {
        front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
        front->raise();
    }
    front->activateWindow();
}

void mainform::toolbarButtonClick(int index)
{
    // An index without a case does nothing. The help key comes through here as well, as index 8.
    switch (index) {
    case 1: make(); break;
    case 2: giffileopen(); break;
    case 4: view(); break;
    case 7: clearList(); break;
    case 8: m_maker->openHelp(); break;
    case 9: close(); break;
    default: break;
    }
}

void mainform::view()
{
    m_maker->view(m_ui.List1);
}

int mainform::currentRow() const
{
    return m_frames->currentRow();
}

QAction* mainform::toolbarAction(int index) const
{
    // Index 0 is refused along with those past the end, as the toolbar counts from 1.
    if (index < 1 || index >= static_cast<int>(m_ui.toolbarActions.size())) {
        return nullptr;
    }
    return m_ui.toolbarActions[index];
}

const FrameList& mainform::frameList() const
{
    return *m_frames;
}

MakeOptions mainform::makeOptions() const
{
    return m_options->makeOptions();
}

void mainform::closeEvent(QCloseEvent* event)
{
    // A window can be closed more than once, for instance after being shown again; the flag has
    // the pages deleted and the settings saved only the first time.
    if (!m_exited) {
        m_exited = true;
        m_maker->deletePages();
        inisave();
        // The preview is created without a parent, so closing this window does not close it; left
        // open, it would keep the application running.
        m_preview->close();
    }
    event->accept();
}

} // namespace loopsmith
