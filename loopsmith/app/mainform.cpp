// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "loopsmith/app/animation_maker.h"
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/frame_list_files.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_name_delegate.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/list_hover_tips.h"
#include "loopsmith/app/mainform_layout.h"
#include "loopsmith/app/message_reports.h"
#include "loopsmith/app/options_box.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/app/translation.h"
#include "loopsmith/app/window_actions.h"
#include "loopsmith/app/window_settings.h"

namespace loopsmith {

using Command = WindowActions::Command;

mainform::mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
                   const QList<QByteArray>& startFiles, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_ui(BuildMainform(this)),
      m_dialog(new CommonDialog(dialogs, this)),
      m_browser(new FolderBrowser(m_ui.Drive1, m_ui.Dir1, m_ui.File1, this)),
      m_frames(new FrameList(m_ui.ListTime, m_ui.List1, m_ui.List2, m_ui.Text2, this)),
      m_options(new OptionsBox(m_ui.Check1, m_ui.Option1, m_ui.Option2, m_ui.Text3, this)),
      m_maker(new AnimationMaker(this, std::move(places), *m_dialog, shell, m_ui.Check2, this)),
      m_settings(new WindowSettings(this, *m_browser, *m_dialog, m_ui.Check2, this)),
      m_actions(new WindowActions(this, m_frames->undoStack(), {m_ui.Text2, m_ui.Text3}, this)),
      m_lists(new FrameListFiles(this, dialogs, *m_frames, *m_options, this)),
      m_preview(std::make_unique<PreviewWindow>())
{
    // a window of its own, which takes no font from this one by itself
    m_preview->setFont(font());
    m_actions->fillToolbar(m_ui.Toolbar1);
    wireEvents();
    wireActions();
    wireExtras();
    m_maker->writePreviewPageIfMissing();
    iniload();
    addStartFiles(startFiles);
}

// Deleting m_preview needs the complete PreviewWindow type, which is included here.
mainform::~mainform() = default;

void mainform::wireEvents()
{
    connect(m_browser, &FolderBrowser::filesChosen, m_frames, &FrameList::addChosen);
    connect(m_frames, &FrameList::transparentIndexRead, m_options, &OptionsBox::showIndex);
    connect(m_maker, &AnimationMaker::made, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_maker, &AnimationMaker::notMade, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_maker, &AnimationMaker::made, m_lists, &FrameListFiles::markUnchanged);
    connect(m_lists, &FrameListFiles::noted, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_frames, &FrameList::dropLeftOut, this,
            [this](const QStringList& reasons) { m_dialog->host().report(this, LeftOutReport(reasons)); });
    // the report of the last Make no longer tells of the frames once they change
    connect(m_frames, &FrameList::changed, m_ui.StatusBar1, &StatusClock::clearNote);
    connect(m_frames, &FrameList::changed, this, &mainform::animationChanged);
    connect(m_options, &OptionsBox::changed, this, &mainform::animationChanged);
    connect(m_ui.Command1, &QPushButton::clicked, m_actions->action(Command::Make), &QAction::trigger);
    m_ui.List2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.List2, &QWidget::customContextMenuRequested, this, &mainform::showFrameListMenu);
}

void mainform::wireActions()
{
    const auto on = [this](Command command) { return m_actions->action(command); };
    connect(on(Command::Make), &QAction::triggered, this, &mainform::make);
    connect(on(Command::Open), &QAction::triggered, this, &mainform::giffileopen);
    connect(on(Command::View), &QAction::triggered, this, &mainform::view);
    connect(on(Command::ListClear), &QAction::triggered, m_frames, &FrameList::clear);
    connect(on(Command::Help), &QAction::triggered, m_maker, &AnimationMaker::openHelp);
    connect(on(Command::End), &QAction::triggered, this, &QWidget::close);
    connect(on(Command::Remove), &QAction::triggered, m_frames,
            [this] { m_frames->removeRow(commandRow()); });
    connect(on(Command::MoveUp), &QAction::triggered, m_frames,
            [this] { m_frames->moveRowBy(commandRow(), -1); });
    connect(on(Command::MoveDown), &QAction::triggered, m_frames,
            [this] { m_frames->moveRowBy(commandRow(), 1); });
    connect(on(Command::Preview), &QAction::triggered, this, &mainform::previewRequested);
    connect(on(Command::SaveFrameList), &QAction::triggered, m_lists, &FrameListFiles::save);
    connect(on(Command::OpenFrameList), &QAction::triggered, m_lists, &FrameListFiles::open);

    m_ui.List2->setToolTip(m_ui.List2->toolTip() + QStringLiteral(" (") +
                           WindowActions::keyName(Command::Remove) + QLatin1Char(')'));
    // Enter in the file list adds the selected files, as a double-click does
    m_ui.File1->setToolTip(m_ui.File1->toolTip() + QStringLiteral(" (Enter)"));
}

int mainform::commandRow() const
{
    return m_menuRow.value_or(m_frames->currentRow());
}

// Outside the context menu the keys act on the current frame and do nothing without one, as
// before; the menu shows what it can do with its own frame.
void mainform::updateFrameActions()
{
    const int row = commandRow();
    const bool inMenu = m_menuRow.has_value();
    m_actions->action(Command::Remove)->setEnabled(!inMenu || row >= 0);
    m_actions->action(Command::MoveUp)->setEnabled(!inMenu || row > 0);
    m_actions->action(Command::MoveDown)->setEnabled(!inMenu || (row >= 0 && row + 1 < m_frames->count()));
}

// The menu acts on the frame under the pointer (the current one when the pointer is on no
// row), and its heading names that frame's file. A right click does not make the frame
// current, so the heading tells which frame the menu means when it is not the highlighted one.
void mainform::showFrameListMenu(QPoint place)
{
    const QModelIndex pointed = m_ui.List2->indexAt(place);
    const int row = pointed.isValid() ? pointed.row() : m_frames->currentRow();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("List2Menu"));
    // a menu is a window of its own, which takes no font from this one by itself
    menu.setFont(font());
    if (row >= 0) {
        const QString path = m_frames->model().index(row, 0).data(FrameModel::FullPathRole).toString();
        menu.addSection(QFileInfo(path).fileName());
    }
    menu.addAction(m_actions->action(Command::Remove));
    menu.addAction(m_actions->action(Command::MoveUp));
    menu.addAction(m_actions->action(Command::MoveDown));
    menu.addSeparator();
    menu.addAction(m_actions->action(Command::Preview));
    menu.addSeparator();
    menu.addAction(m_actions->action(Command::SaveFrameList));
    menu.addAction(m_actions->action(Command::OpenFrameList));
    m_menuRow = row;
    updateFrameActions();
    menu.exec(m_ui.List2->viewport()->mapToGlobal(place));
    m_menuRow.reset();
    updateFrameActions();
}

void mainform::wireExtras()
{
    connect(this, &mainform::previewRequested, this, &mainform::showPreview);
    connect(this, &mainform::animationChanged, this, &mainform::updatePreview);
    // the full path of a frame row
    const auto fullPath = [frames = &m_frames->model()](int row) {
        return frames->index(row, 0).data(FrameModel::FullPathRole).toString();
    };
    // a List2 row whose display path has lost the end of the name draws the name itself
    m_ui.List2->setItemDelegate(new FrameNameDelegate(fullPath, m_ui.List2));
    // a List2 row shows the picture of its frame's file
    new ListHoverTips(m_ui.List2, fullPath);
    new ListHoverTips(m_ui.File1,
                      [file1 = m_ui.File1](int row) { return QFile::decodeName(file1->filePath(row)); });
}

void mainform::showPreview()
{
    m_preview->setFrames(m_frames->model().entries(), m_options->makeOptions());
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void mainform::updatePreview()
{
    if (m_preview->isVisible()) {
        m_preview->setFrames(m_frames->model().entries(), m_options->makeOptions());
    }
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
    const QString remembered = m_dialog->fileName();
    if (!m_dialog->showOpen()) {
        return;
    }
    const QString chosen = m_dialog->fileName();
    if (!m_browser->showFolderOf(chosen)) {
        return;
    }
    QList<QByteArray> files;
    for (const QString& file : m_dialog->openedFiles()) {
        if (const QFileInfo info(file); info.isFile()) {
            files << QFile::encodeName(info.absoluteFilePath());
        }
    }
    m_frames->addOpened(files);
    m_dialog->setFileName(remembered);
}

void mainform::make()
{
    m_maker->make(m_frames->model().entries(), m_options->makeOptions());
}

// The names between two lists go in as one drop, so that what they leave out makes one message.
void mainform::addStartFiles(const QList<QByteArray>& files)
{
    QList<QByteArray> dropped;
    for (const QByteArray& file : AbsoluteFiles(files)) {
        if (!IsFrameListName(file)) {
            dropped << file;
            continue;
        }
        m_frames->addDropped(dropped);
        dropped.clear();
        m_lists->openList(file);
    }
    m_frames->addDropped(dropped);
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

void mainform::view()
{
    m_maker->view(m_frames->model());
}

bool mainform::mayClose()
{
    if (m_frames->count() == 0 || !m_lists->framesChanged()) {
        return true;
    }
    const QString question = WindowText(QT_TRANSLATE_NOOP(
        "loopsmith::mainform", "フレームは作成も保存もされていません。閉じる前に作成しますか？"));
    switch (m_dialog->host().askBeforeClosing(this, question)) {
    case CloseChoice::Make: make(); return !m_lists->framesChanged();
    case CloseChoice::Discard: return true;
    case CloseChoice::Cancel: return false;
    }
    return false;
}

void mainform::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceMainform(m_ui, size());
}

void mainform::closeEvent(QCloseEvent* event)
{
    if (!m_exited && !mayClose()) {
        event->ignore();
        return;
    }
    if (!m_exited) {
        m_exited = true;
        m_maker->deletePages();
        inisave();
        m_preview->close();
    }
    event->accept();
}

} // namespace loopsmith
