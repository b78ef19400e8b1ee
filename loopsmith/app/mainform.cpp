// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/animation_maker.h"
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/mainform_layout.h"
#include "loopsmith/app/options_box.h"
#include "loopsmith/app/toolbar_button.h"
#include "loopsmith/app/window_settings.h"

#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/status_clock.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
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
      m_settings(new WindowSettings(this, *m_browser, *m_dialog, m_ui.Check2, this))
{
    wireEvents();
    buildActions();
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
    connect(m_browser, &FolderBrowser::filesChosen, m_frames, &FrameList::addChosen);
    connect(m_frames, &FrameList::transparentIndexRead, m_options, &OptionsBox::showIndex);
    connect(m_maker, &AnimationMaker::made, m_ui.StatusBar1, &StatusClock::showNote);
    connect(m_frames, &FrameList::changed, this, &mainform::animationChanged);
    connect(m_options, &OptionsBox::changed, this, &mainform::animationChanged);
    connect(m_ui.Command1, &QPushButton::clicked, this, &mainform::make);
    m_ui.List2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.List2, &QWidget::customContextMenuRequested, this, &mainform::showFrameListMenu);
}

namespace {

QString WindowText(const char* source)
{
    return QCoreApplication::translate("loopsmith::mainform", source);
}

// " (Ctrl+M)": a key as a tooltip names it after the tooltip's own text, in full ("Delete",
// not "Del").
QString KeySuffix(const QString& key)
{
    return QStringLiteral(" (") + key + QLatin1Char(')');
}

} // namespace

// The window's keys work wherever the keyboard is in the window.
QAction* mainform::addKeyAction(const char* name, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    m_keyActions << action;
    return action;
}

void mainform::buildActions()
{
    QAction* make = addKeyAction("actionMake", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Make")),
                                 {QKeySequence(Qt::CTRL | Qt::Key_M)});
    connect(make, &QAction::triggered, this, &mainform::make);
    QAction* open = addKeyAction("actionOpen", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Open")),
                                 {QKeySequence(Qt::CTRL | Qt::Key_O)});
    connect(open, &QAction::triggered, this, &mainform::giffileopen);
    QAction* help = addKeyAction("actionHelp", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Help")),
                                 {QKeySequence(Qt::Key_F1)});
    connect(help, &QAction::triggered, this, [this] { toolbarButtonClick(8); });
    QAction* undo = addKeyAction("actionUndo", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Undo")),
                                 {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(undo, &QAction::triggered, m_frames, &FrameList::undo);
    QAction* redo =
        addKeyAction("actionRedo", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Redo")),
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, m_frames, &FrameList::redo);
    m_removeAction =
        addKeyAction("actionRemove", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Remove")),
                     {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    connect(m_removeAction, &QAction::triggered, m_frames, &FrameList::removeCurrent);
    m_moveUpAction =
        addKeyAction("actionMoveUp", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Up")),
                     {QKeySequence(Qt::ALT | Qt::Key_Up)});
    connect(m_moveUpAction, &QAction::triggered, m_frames, [this] { m_frames->moveCurrent(-1); });
    m_moveDownAction =
        addKeyAction("actionMoveDown", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Move Down")),
                     {QKeySequence(Qt::ALT | Qt::Key_Down)});
    connect(m_moveDownAction, &QAction::triggered, m_frames, [this] { m_frames->moveCurrent(1); });
    m_previewAction =
        addKeyAction("actionPreview", WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Preview")),
                     {QKeySequence(Qt::CTRL | Qt::Key_P)});
    connect(m_previewAction, &QAction::triggered, this, &mainform::previewRequested);

    m_ui.List2->setToolTip(m_ui.List2->toolTip() + KeySuffix(QStringLiteral("Ctrl+Delete")));
    m_ui.File1->setToolTip(m_ui.File1->toolTip() + KeySuffix(QStringLiteral("Enter")));
    const struct {
        int index;
        const char* key;
    } buttons[] = {{1, "Ctrl+M"}, {2, "Ctrl+O"}, {8, "F1"}};
    for (const auto& button : buttons) {
        ToolbarButton* shown = m_ui.toolbarButtons[button.index];
        shown->setToolTip(shown->text() + KeySuffix(QLatin1String(button.key)));
    }
    for (QLineEdit* box : {m_ui.Text2, m_ui.Text3}) {
        box->installEventFilter(this);
    }
}

void mainform::showFrameListMenu(QPoint place)
{
    const int row = m_frames->currentRow();
    m_removeAction->setEnabled(row >= 0);
    m_moveUpAction->setEnabled(row > 0);
    m_moveDownAction->setEnabled(row >= 0 && row + 1 < m_frames->count());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("List2Menu"));
    menu.addActions({m_removeAction, m_moveUpAction, m_moveDownAction});
    menu.addSeparator();
    menu.addAction(m_previewAction);
    menu.exec(m_ui.List2->viewport()->mapToGlobal(place));
    // the keys act on whatever is current when they are pressed
    for (QAction* action : {m_removeAction, m_moveUpAction, m_moveDownAction}) {
        action->setEnabled(true);
    }
}

// A text box takes Ctrl+Z, Ctrl+Delete and the like for its own editing before the window's
// keys are looked at; there the window's meaning wins, so that undo in the delay box undoes
// the last change of the frame list.
bool mainform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : std::as_const(m_keyActions)) {
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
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
    QStringList files;
    for (const QString& file : m_dialog->openedFiles()) {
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
    for (const QString& file : files) {
        if (!file.isEmpty()) {
            urls << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        }
    }
    m_frames->addDropped(DropList::localFiles(urls));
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
    }
    event->accept();
}

} // namespace loopsmith
