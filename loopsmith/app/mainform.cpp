// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/animation_maker.h"
#include "loopsmith/app/change_watch.h"
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/list_hover_tips.h"
#include "loopsmith/app/mainform_layout.h"
#include "loopsmith/app/options_box.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/app/toolbar_button.h"
#include "loopsmith/app/window_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace loopsmith {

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
      m_preview(new PreviewWindow(this))
{
    wireEvents();
    wireExtras();
    m_maker->writePreviewPageIfMissing();
    iniload();
    addStartFiles(startFiles);
}

mainform::~mainform() = default;

void mainform::wireEvents()
{
    for (int index = 1; index < static_cast<int>(m_ui.toolbarButtons.size()); ++index) {
        if (ToolbarButton* button = m_ui.toolbarButtons[index]) {
            connect(button, &QToolButton::clicked, this, [this, index] { toolbarButtonClick(index); });
        }
    }
    connect(m_browser, &FolderBrowser::fileChosen, m_frames, &FrameList::addChosen);
    connect(m_frames, &FrameList::transparentIndexRead, m_options, &OptionsBox::showIndex);
    connect(m_ui.Command1, &QPushButton::clicked, this, &mainform::make);
}

void mainform::wireExtras()
{
    auto* preview = new QAction(this);
    preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(preview, &QAction::triggered, this, &mainform::showPreview);
    addAction(preview);
    auto* watch = new ChangeWatch(this);
    watch->watchLists({m_ui.List1, m_ui.ListTime});
    watch->watchInputs({m_ui.Check1, m_ui.Option1, m_ui.Option2}, {m_ui.Text3});
    connect(watch, &ChangeWatch::changed, this, &mainform::updatePreview);
    // a List2 row shows the picture of List1's path in the same row
    new ListHoverTips(m_ui.List2, [list1 = m_ui.List1](int row) {
        const QListWidgetItem* item = list1->item(row);
        return item != nullptr ? item->text() : QString();
    });
    new ListHoverTips(m_ui.File1, [file1 = m_ui.File1](int row) {
        return QDir(file1->folder()).filePath(file1->item(row)->text());
    });
}

void mainform::showPreview()
{
    m_preview->setFrames(m_frames->entries(), m_options->makeOptions());
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void mainform::updatePreview()
{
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
    const QString remembered = m_dialog->fileName();
    if (!m_dialog->showOpen()) {
        return;
    }
    const QString chosen = m_dialog->fileName();
    if (!m_browser->showFolderOf(chosen)) {
        return;
    }
    m_frames->addOpened(QFileInfo(chosen).absoluteFilePath());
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
    for (const QString& file : files) {
        if (file.isEmpty()) {
            continue;
        }
        // the absolute file URL that a file manager's drop of this file carries
        const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        m_frames->addDropped(DropList::firstLocalFile(QList<QUrl>{url}));
    }
}

void mainform::toolbarButtonClick(int index)
{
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
    if (index < 1 || index >= static_cast<int>(m_ui.toolbarActions.size())) {
        return nullptr;
    }
    return m_ui.toolbarActions[index];
}

QString mainform::programFile(const QString& name) const
{
    return m_maker->programFile(name);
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
    if (!m_exited) {
        m_exited = true;
        m_maker->deletePages();
        inisave();
        m_preview->close();
    }
    event->accept();
}

} // namespace loopsmith
