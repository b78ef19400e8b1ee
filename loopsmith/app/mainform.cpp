// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/app/toolbar_button.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

// The icons are compiled into this static library, whose resources must be registered by hand.
static void RegisterResources()
{
    Q_INIT_RESOURCE(loopsmith);
}

namespace loopsmith {

namespace {

constexpr int kClientWidth = 476;
constexpr int kClientHeight = 299;

// Fixed colours of the standard scheme, so the window looks the same on any desktop theme.
QPalette FixedPalette()
{
    QPalette palette;
    const QColor face(0xF0, 0xF0, 0xF0);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Dark, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, face);
    palette.setColor(QPalette::Disabled, QPalette::Button, face);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// 9 points at 96 dots per inch, in a face that holds the Japanese captions.
QFont WindowFont()
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies(
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    return font;
}

// The light yellow 0x00E0FFFF (BBGGRR) of the three frame lists.
void PaintFrameListBackground(QWidget* list)
{
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
    list->setPalette(palette);
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, QRect place)
{
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    return frame;
}

} // namespace

mainform::mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
                   const QStringList& startFiles, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Dialog1(dialogs, this),
      m_places(std::move(places)),
      m_shell(shell)
{
    RegisterResources();
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(QStringLiteral("Loopsmith"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/loopsmith-48.png")));
    setFixedSize(kClientWidth, kClientHeight);
    applyLook();
    buildToolbar();
    buildBrowser();
    buildFrameList();
    buildOptions();
    StatusBar1 = new StatusClock(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 279, kClientWidth, 20);
    Command1 = new QPushButton(tr("Make"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(72, 304, 73, 25);
    stackInLayoutOrder();
    wireEvents();
    check1Click();
    optionClick();

    writePreviewPageIfMissing();
    iniload();
    addStartFiles(startFiles);
}

mainform::~mainform() = default;

void mainform::applyLook()
{
    setPalette(FixedPalette());
    setAutoFillBackground(true);
    setFont(WindowFont());
}

void mainform::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(0, 0, kClientWidth, 28);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setContentsMargins(0, 0, 0, 0);
    Toolbar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; }"));
    struct Button {
        const char* caption;
        const char* icon;
    };
    const Button buttons[] = {
        {QT_TR_NOOP("Make"), "make"},        {QT_TR_NOOP("Open"), "open"}, {nullptr, nullptr},
        {QT_TR_NOOP("View"), "view"},        {nullptr, nullptr},           {nullptr, nullptr},
        {QT_TR_NOOP("List Clear"), "clear"}, {QT_TR_NOOP("Help"), "help"}, {QT_TR_NOOP("END"), "end"}};
    m_toolbarActions.append(nullptr);
    for (const Button& button : buttons) {
        const int index = static_cast<int>(m_toolbarActions.size());
        if (!button.caption) {
            m_toolbarActions.append(Toolbar1->addSeparator());
            continue;
        }
        auto* widget =
            new ToolbarButton(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(button.icon))),
                              tr(button.caption), Toolbar1);
        widget->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        connect(widget, &QToolButton::clicked, this, [this, index] { toolbarButtonClick(index); });
        m_toolbarActions.append(Toolbar1->addWidget(widget));
    }
}

void mainform::buildBrowser()
{
    Drive1 = new DriveList(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(0, 32, 113, 20);
    Drive1->setVolumes(DriveList::mountedVolumeRoots());
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(0, 51, 113, 202);
    File1 = new GifFileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(120, 32, 121, 222);
    File1->setToolTip(tr("DoubleClick to Add List"));

    // the folder current at start; when that one has gone (a terminal left in a deleted folder),
    // home or the root, so that the browser always has a folder to show
    for (const QString& start : {QDir::currentPath(), QDir::homePath(), QDir::rootPath()}) {
        if (Dir1->setPath(start)) {
            break;
        }
    }
    Drive1->setDriveOf(Dir1->path());
    File1->setFolder(Dir1->path());
    Drive1->rememberFolder(Dir1->path());
}

void mainform::buildFrameList()
{
    ListTime = new DelayList(this);
    ListTime->setObjectName(QStringLiteral("ListTime"));
    ListTime->setGeometry(248, 32, 41, 220);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(288, 32, 185, 220);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // lies under List2 and is never seen
    List1->hide();
    List2 = new DropList(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(288, 32, 185, 220);
    List2->setToolTip(tr("DoubleClick to Remove"));
    for (QListWidget* list : {static_cast<QListWidget*>(ListTime), List1, static_cast<QListWidget*>(List2)}) {
        PaintFrameListBackground(list);
        // a long text is cut at the edge, as in a plain list box: a horizontal scroll bar in
        // one list only would shorten its rows' area and move them out of line with the other
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // a delay wider than its narrow list shows its first digits, not an ellipsis in their place
    ListTime->setTextElideMode(Qt::ElideNone);
    // each delay stands beside its path: the lists scroll as one, by List2's scroll bar at the
    // right edge; a bar of ListTime's own would take 14 of its 41 pixels and cut "100" to "10"
    ListTime->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* delays = ListTime->verticalScrollBar();
    QScrollBar* paths = List2->verticalScrollBar();
    connect(delays, &QScrollBar::valueChanged, paths, &QScrollBar::setValue);
    connect(paths, &QScrollBar::valueChanged, delays, &QScrollBar::setValue);
}

void mainform::buildOptions()
{
    Frame2 = MakeFrame(this, QStringLiteral("Frame2"), QRect(0, 248, 113, 31));
    Check2 = new QCheckBox(tr("確認（ｈｔｍ）"), Frame2);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(8, 8, 81, 17);

    Frame1 = MakeFrame(this, QStringLiteral("Frame1"), QRect(120, 248, 233, 31));
    Check1 = new QCheckBox(tr("透過色"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(8, 8, 65, 17);
    Check1->setChecked(true);
    Option2 = new QRadioButton(tr("背景色"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(72, 8, 73, 20);
    Option2->setChecked(true);
    Option1 = new QRadioButton(tr("特定色"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(128, 8, 65, 17);
    Text3 = new QLineEdit(QStringLiteral("0"), Frame1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(192, 8, 25, 18);
    Text3->setToolTip(tr("Color Index"));
    Text3->setEnabled(false);

    Frame3 = MakeFrame(this, QStringLiteral("Frame3"), QRect(360, 248, 113, 31));
    Label1 = new QLabel(tr("Delay Time"), Frame3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 11, 65, 17);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Text2 = new QLineEdit(QStringLiteral("50"), Frame3);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(72, 8, 33, 18);
}

// Elements that overlap are stacked as the window's layout lists them: an earlier one above a later one.
void mainform::stackInLayoutOrder()
{
    const QList<QWidget*> fromTop{Toolbar1, Drive1, Dir1,   File1,  ListTime,   List2,
                                  List1,    Frame2, Frame1, Frame3, StatusBar1, Command1};
    for (auto it = fromTop.crbegin(); it != fromTop.crend(); ++it) {
        (*it)->raise();
    }
}

void mainform::wireEvents()
{
    connect(Drive1, &DriveList::driveChanged, this, &mainform::driveChange);
    connect(Dir1, &FolderList::pathChanged, this, &mainform::dirChange);
    connect(File1, &GifFileList::fileActivated, this, &mainform::addFromFileList);
    connect(List2, &QListWidget::currentRowChanged, this, &mainform::pathRowClick);
    connect(List2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { pathRowClick(index.row()); });
    connect(List2, &QAbstractItemView::doubleClicked, this, &mainform::removeCurrent);
    connect(List2, &DropList::fileDropped, this, &mainform::addDropped);
    connect(ListTime, &DelayList::rowClicked, this, &mainform::delayRowClick);
    connect(Text2, &QLineEdit::textChanged, this, &mainform::delayEdit);
    connect(Check1, &QCheckBox::toggled, this, &mainform::check1Click);
    connect(Option1, &QRadioButton::toggled, this, &mainform::optionClick);
    connect(Option2, &QRadioButton::toggled, this, &mainform::optionClick);
    connect(Command1, &QPushButton::clicked, this, &mainform::make);
}

QAction* mainform::toolbarAction(int index) const
{
    if (index < 1 || index >= m_toolbarActions.size()) {
        return nullptr;
    }
    return m_toolbarActions[index];
}

QString mainform::programFile(const QString& name) const
{
    return QDir(m_places.folder).filePath(name);
}

void mainform::toolbarButtonClick(int index)
{
    switch (index) {
    case 1: make(); break;
    case 2: giffileopen(); break;
    case 4: view(); break;
    case 7: clearList(); break;
    case 8: openHelp(); break;
    case 9: close(); break;
    default: break;
    }
}

void mainform::check1Click()
{
    Option1->setEnabled(Check1->isChecked());
    Option2->setEnabled(Check1->isChecked());
}

void mainform::optionClick()
{
    Text3->setEnabled(Option1->isChecked());
}

void mainform::closeEvent(QCloseEvent* event)
{
    if (!m_exited) {
        m_exited = true;
        deletePages();
        inisave();
    }
    event->accept();
}

} // namespace loopsmith
