// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/mainform_layout.h"

#include <algorithm>

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QWidget>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/app/translation.h"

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

} // namespace

QFont WindowFont()
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies(
        {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    return font;
}

namespace {

// The light yellow 0x00E0FFFF (BBGGRR) of the three frame lists.
void PaintFrameListBackground(QWidget* list)
{
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
    list->setPalette(palette);
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, QSize size)
{
    auto* frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->resize(size);
    return frame;
}

void BuildToolbar(QWidget* window, MainformWidgets& ui)
{
    ui.Toolbar1 = new QToolBar(window);
    ui.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    ui.Toolbar1->setMovable(false);
    ui.Toolbar1->setFloatable(false);
    ui.Toolbar1->setIconSize(QSize(16, 16));
    ui.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ui.Toolbar1->setContentsMargins(0, 0, 0, 0);
    ui.Toolbar1->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; }"));
}

void BuildBrowser(QWidget* window, MainformWidgets& ui)
{
    ui.Drive1 = new DriveList(window);
    ui.Drive1->setObjectName(QStringLiteral("Drive1"));
    ui.Drive1->setGeometry(0, 32, 113, 20);
    ui.Drive1->setVolumes(DriveList::mountedVolumeRoots());
    ui.Drive1->setToolTip(
        WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Choose the drive (volume) to browse")));
    ui.Dir1 = new FolderList(window);
    ui.Dir1->setObjectName(QStringLiteral("Dir1"));
    ui.Dir1->setGeometry(0, 51, 113, 202);
    ui.Dir1->setToolTip(
        WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Double-click a folder to show its GIF files")));
    ui.File1 = new GifFileList(window);
    ui.File1->setObjectName(QStringLiteral("File1"));
    ui.File1->setToolTip(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "DoubleClick to Add List")));
}

void BuildFrameList(QWidget* window, MainformWidgets& ui)
{
    ui.ListTime = new DelayList(window);
    ui.ListTime->setObjectName(QStringLiteral("ListTime"));
    ui.ListTime->setToolTip(WindowText(
        QT_TRANSLATE_NOOP("loopsmith::mainform", "Each frame's delay in 1/100 s: click, Shift+click or "
                                                 "Ctrl+click selects the frames a typed delay goes to")));
    ui.List1 = new FrameRowList(FrameModel::FullPathRole, window);
    ui.List1->setObjectName(QStringLiteral("List1"));
    ui.List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // lies under List2 and is never seen
    ui.List1->hide();
    ui.List2 = new DropList(window);
    ui.List2->setObjectName(QStringLiteral("List2"));
    ui.List2->setToolTip(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "DoubleClick to Remove")));
    for (FrameRowList* list :
         {static_cast<FrameRowList*>(ui.ListTime), ui.List1, static_cast<FrameRowList*>(ui.List2)}) {
        PaintFrameListBackground(list);
        // a long text is cut at the edge, as in a plain list box: a horizontal scroll bar in
        // one list only would shorten its rows' area and move them out of line with the other
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // a delay wider than its narrow list shows its first digits, not an ellipsis in their place
    ui.ListTime->setTextElideMode(Qt::ElideNone);
    // the row's delegate fits each path to the row, so the view itself elides nothing
    ui.List2->setTextElideMode(Qt::ElideNone);
    // each delay stands beside its path: the lists scroll as one, by List2's scroll bar at the
    // right edge; a bar of ListTime's own would take 14 of its 41 pixels and cut "100" to "10"
    ui.ListTime->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar* delays = ui.ListTime->verticalScrollBar();
    QScrollBar* paths = ui.List2->verticalScrollBar();
    QObject::connect(delays, &QScrollBar::valueChanged, paths, &QScrollBar::setValue);
    QObject::connect(paths, &QScrollBar::valueChanged, delays, &QScrollBar::setValue);
}

void BuildOptions(QWidget* window, MainformWidgets& ui)
{
    ui.Frame2 = MakeFrame(window, QStringLiteral("Frame2"), QSize(113, 31));
    ui.Check2 =
        new QCheckBox(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "確認（ｈｔｍ）")), ui.Frame2);
    ui.Check2->setObjectName(QStringLiteral("Check2"));
    ui.Check2->setGeometry(8, 8, 81, 17);
    ui.Check2->setToolTip(WindowText(QT_TRANSLATE_NOOP(
        "loopsmith::mainform", "After Make, show the animation in the browser over six backgrounds")));

    ui.Frame1 = MakeFrame(window, QStringLiteral("Frame1"), QSize(233, 31));
    ui.Check1 = new QCheckBox(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "透過色")), ui.Frame1);
    ui.Check1->setObjectName(QStringLiteral("Check1"));
    ui.Check1->setGeometry(8, 8, 65, 17);
    ui.Check1->setChecked(true);
    ui.Check1->setToolTip(
        WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Give every frame a transparent colour")));
    ui.Option2 = new QRadioButton(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "背景色")), ui.Frame1);
    ui.Option2->setObjectName(QStringLiteral("Option2"));
    ui.Option2->setGeometry(72, 8, 73, 20);
    ui.Option2->setChecked(true);
    ui.Option2->setToolTip(WindowText(QT_TRANSLATE_NOOP(
        "loopsmith::mainform", "Each frame keeps the transparent colour that its own file declares")));
    ui.Option1 = new QRadioButton(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "特定色")), ui.Frame1);
    ui.Option1->setObjectName(QStringLiteral("Option1"));
    ui.Option1->setGeometry(128, 8, 65, 17);
    ui.Option1->setToolTip(WindowText(QT_TRANSLATE_NOOP(
        "loopsmith::mainform", "Every frame takes the colour index typed in the box beside as transparent")));
    // the mark stands closer to its caption than the style's default, so that 背景色 ends clear
    // of 特定色's mark at their written places
    for (QWidget* option : {static_cast<QWidget*>(ui.Option2), static_cast<QWidget*>(ui.Option1)}) {
        option->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
    }
    ui.Text3 = new QLineEdit(QStringLiteral("0"), ui.Frame1);
    ui.Text3->setObjectName(QStringLiteral("Text3"));
    ui.Text3->setGeometry(192, 8, 25, 18);
    ui.Text3->setToolTip(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Color Index")));
    ui.Text3->setEnabled(false);

    ui.Frame3 = MakeFrame(window, QStringLiteral("Frame3"), QSize(113, 31));
    ui.Label1 = new QLabel(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Delay Time")), ui.Frame3);
    ui.Label1->setObjectName(QStringLiteral("Label1"));
    ui.Label1->setGeometry(8, 11, 65, 17);
    ui.Label1->setAttribute(Qt::WA_TranslucentBackground);
    ui.Text2 = new QLineEdit(QStringLiteral("50"), ui.Frame3);
    ui.Text2->setObjectName(QStringLiteral("Text2"));
    ui.Text2->setGeometry(72, 8, 33, 18);
    ui.Text2->setToolTip(WindowText(QT_TRANSLATE_NOOP(
        "loopsmith::mainform", "The delay of the selected frames, in 1/100 s (Up, Down, Page Up, Page Down, "
                               "Home, End: move through the frames, with Shift extending the selection; "
                               "Ctrl+A: select every frame)")));
}

// Elements that overlap are stacked as the window's layout lists them: an earlier one above a later one.
void StackInLayoutOrder(const MainformWidgets& ui)
{
    const QList<QWidget*> fromTop{ui.Toolbar1, ui.Drive1, ui.Dir1,   ui.File1,  ui.ListTime,   ui.List2,
                                  ui.List1,    ui.Frame2, ui.Frame1, ui.Frame3, ui.StatusBar1, ui.Command1};
    for (auto it = fromTop.crbegin(); it != fromTop.crend(); ++it) {
        (*it)->raise();
    }
}

} // namespace

// The lists grow downwards from the top; what lies below them (the three frames, the status bar
// and Command1) keeps its distance from the bottom edge, Frame3 also from the right edge.
void PlaceMainform(const MainformWidgets& ui, QSize client)
{
    const int wider = std::max(0, client.width() - kClientWidth);
    const int taller = std::max(0, client.height() - kClientHeight);
    ui.Toolbar1->setGeometry(0, 0, kClientWidth + wider, 28);
    ui.File1->setGeometry(120, 32, 121, 222 + taller);
    ui.ListTime->setGeometry(248, 32, 41, 220 + taller);
    ui.List2->setGeometry(288, 32, 185 + wider, 220 + taller);
    ui.List1->setGeometry(ui.List2->geometry());
    ui.Frame2->move(0, 248 + taller);
    ui.Frame1->move(120, 248 + taller);
    ui.Frame3->move(360 + wider, 248 + taller);
    ui.StatusBar1->setGeometry(0, 279 + taller, kClientWidth + wider, 20);
    ui.Command1->move(72, 304 + taller);
}

MainformWidgets BuildMainform(QWidget* window)
{
    RegisterResources();
    window->setObjectName(QStringLiteral("mainform"));
    window->setWindowTitle(QStringLiteral("Loopsmith"));
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/loopsmith-48.png")));
    // opens at the written size, which is also the smallest that holds every element
    window->setMinimumSize(kClientWidth, kClientHeight);
    window->resize(kClientWidth, kClientHeight);
    window->setPalette(FixedPalette());
    window->setAutoFillBackground(true);
    window->setFont(WindowFont());

    MainformWidgets ui;
    BuildToolbar(window, ui);
    BuildBrowser(window, ui);
    BuildFrameList(window, ui);
    BuildOptions(window, ui);
    ui.StatusBar1 = new StatusClock(window);
    ui.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    ui.Command1 = new QPushButton(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Make")), window);
    ui.Command1->setObjectName(QStringLiteral("Command1"));
    ui.Command1->resize(73, 25);
    StackInLayoutOrder(ui);
    PlaceMainform(ui, QSize(kClientWidth, kClientHeight));
    return ui;
}

} // namespace loopsmith
