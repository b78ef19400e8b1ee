// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: each element's place, size, text and tooltip, the toolbar and the
// status bar.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

using Layout = WindowTest;

// Tries the three kinds of text-bearing class in turn, since QWidget itself has no text to ask
// for. QAbstractButton covers check boxes, options and push buttons alike. Anything else gives a
// null string, which compares equal to the "" that the table below holds for lists and frames.
QString TextOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

// Checks the window at its written size against one table, row by row. A missing element ends the
// whole test at the ASSERT, because the lines after it dereference the widget.
TEST_F(Layout, ElementsStandWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        const char* parent;
        // Left, top, width and height in the parent's coordinates, so a row is only meaningful
        // together with its parent: Check1 at (8, 8) in Frame1 stands at (128, 256) in the window.
        QRect place;
        const char* text;
        // Empty means that the tooltip is not compared here, not that there is none: Drive1 has ""
        // in this table, yet EveryControlHasATooltipSayingWhatItDoes requires a tooltip of it.
        const char* tip;
    };
    // Some places overlap on purpose of the table: List1 and List2 share one rectangle, and File1
    // ends at 32 + 222 = 254, six pixels below the top of Frame1 at 248.
    const Case cases[] = {
        {"Toolbar1", "mainform", {0, 0, 476, 28}, "", ""},
        {"Drive1", "mainform", {0, 32, 113, 20}, "", ""},
        {"Dir1", "mainform", {0, 51, 113, 202}, "", ""},
        {"File1", "mainform", {120, 32, 121, 222}, "", "DoubleClick to Add List (Enter)"},
        {"ListTime", "mainform", {248, 32, 41, 220}, "", ""},
        {"List2", "mainform", {288, 32, 185, 220}, "", "DoubleClick to Remove (Ctrl+Delete)"},
        {"List1", "mainform", {288, 32, 185, 220}, "", ""},
        {"Frame2", "mainform", {0, 248, 113, 31}, "", ""},
        {"Check2", "Frame2", {8, 8, 81, 17}, "確認（ｈｔｍ）", ""},
        {"Frame1", "mainform", {120, 248, 233, 31}, "", ""},
        {"Check1", "Frame1", {8, 8, 65, 17}, "透過色", ""},
        {"Option2", "Frame1", {72, 8, 73, 20}, "背景色", ""},
        {"Option1", "Frame1", {128, 8, 65, 17}, "特定色", ""},
        {"Text3", "Frame1", {192, 8, 25, 18}, "0", "Color Index"},
        {"Frame3", "mainform", {360, 248, 113, 31}, "", ""},
        {"Label1", "Frame3", {8, 11, 65, 17}, "Delay Time", ""},
        {"Text2", "Frame3", {72, 8, 33, 18}, "50", ""},
        {"StatusBar1", "mainform", {0, 279, 476, 20}, "", ""},
        {"Command1", "mainform", {72, 304, 73, 25}, "Make", ""},
    };
    const Shown form = window();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Loopsmith"));
    EXPECT_EQ(form->size(), QSize(476, 299));
    EXPECT_EQ(form->minimumSize(), QSize(476, 299)) << "the written size is the smallest";
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(widget->geometry(), c.place);
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.text));
        if (*c.tip != '\0') {
            EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tip));
        }
    }
    // List1 lies exactly over List2, so only one of the two can be on show at a time; at the start
    // it is not List1.
    EXPECT_FALSE(form.List1->isVisible());
    // Command1 is kept out of sight by its place: its top is 304, while the window is 299 high.
    // The button still exists and can be clicked from code.
    EXPECT_FALSE(form.Command1->geometry().intersects(form->rect()));
}

// Grown by (100, 60): the file list and the three frame lists take the height, the frame list
// the width; the rest keeps its place relative to its corner. Back at the written size, every
// element stands where it stood.
TEST_F(Layout, AGrownWindowGivesTheListsTheRoomAndKeepsTheRestByItsCorner)
{
    struct Case {
        const char* name;
        QRect grown;
    };
    // Each value is the written one plus the growth where it applies: List2 becomes 185 + 100 =
    // 285 wide and 220 + 60 = 280 high, and Frame3 moves to (360 + 100, 248 + 60). Check1 and
    // Text2 do not change because their places are relative to frames that move but keep their
    // size. Command1 moves down to 364, still below the new height of 359.
    const Case cases[] = {
        {"Toolbar1", {0, 0, 576, 28}},   {"Drive1", {0, 32, 113, 20}},      {"Dir1", {0, 51, 113, 202}},
        {"File1", {120, 32, 121, 282}},  {"ListTime", {248, 32, 41, 280}},  {"List2", {288, 32, 285, 280}},
        {"List1", {288, 32, 285, 280}},  {"Frame2", {0, 308, 113, 31}},     {"Frame1", {120, 308, 233, 31}},
        {"Frame3", {460, 308, 113, 31}}, {"StatusBar1", {0, 339, 576, 20}}, {"Command1", {72, 364, 73, 25}},
        {"Check1", {8, 8, 65, 17}},      {"Text2", {72, 8, 33, 18}},
    };
    const Shown form = window();
    // The places before the resize, in the order of `cases`; the last loop pairs the two by index,
    // so they must be filled in step.
    std::vector<QRect> written;
    for (const Case& c : cases) {
        written.push_back(form->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry());
    }
    form->resize(576, 359);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(c.name))->geometry(), c.grown);
    }
    // The two clock panels keep their width, so the note panel starts at 196 as before and takes
    // the whole growth: 196 + 380 = 576.
    EXPECT_EQ(Panel(form, "StatusBar1Note")->geometry(), QRect(196, 0, 380, 20))
        << "the note panel fills the bar";
    // Asking for less than the minimum makes Qt clamp the size to it. This both tests the limit
    // and brings the window back to its written size, which the comparison below needs.
    form->resize(300, 200);
    EXPECT_EQ(form->size(), QSize(476, 299)) << "never smaller than the written size";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(cases[i].name))->geometry(), written[i]);
    }
}

// The screen's size is not known here, so the checks are relations between edges that also hold at
// the written size, rather than fixed places.
TEST_F(Layout, AMaximizedWindowFillsTheScreenWithItsLists)
{
    const Shown form = window();
    form->showMaximized();
    // The window system may apply the maximized size some time after the call, so the places are
    // read only once the width has passed the written 476.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->width() > 476; }));
    const QRect inside = form->rect();
    // QRect::right() is left + width - 1. At the written size that is 288 + 185 - 1 = 472 for the
    // list and 475 for the window, hence the margin of 3; Frame3 below has the same one.
    EXPECT_EQ(form.List2->geometry().right(), inside.right() - 3);
    EXPECT_EQ(form.StatusBar1->geometry().bottom(), inside.bottom());
    EXPECT_EQ(form.Frame3->geometry().right(), inside.right() - 3);
    EXPECT_EQ(form.ListTime->height(), form.List2->height());
    // The same overlap as at the written size, where File1's last pixel row is 32 + 222 - 1 = 253
    // and Frame1 starts at 248.
    EXPECT_EQ(form.File1->geometry().bottom(), form.Frame1->y() + 5);
    form->showNormal();
}

// Where a check box's or an option's caption ends, and where its mark begins, in its parent.
int CaptionRight(const QAbstractButton* button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom() copies what any widget has, such as its state, rectangle and font metrics, but
    // not the caption, which has to be set by hand.
    option.text = button->text();
    const QRect place = button->style()->subElementRect(contents, &option, button);
    // The style answers in the button's own coordinates, so x() is added to get the parent's. The
    // caption's width is measured because the contents rectangle can be wider than the text. With
    // contents starting 20 pixels in and a caption 36 wide, Check1 at x 8 would give 8 + 20 + 36 =
    // 64.
    return button->x() + place.left() + button->fontMetrics().horizontalAdvance(button->text());
}

// Gives its result in the same coordinates as CaptionRight, so the two can be subtracted as long
// as both buttons have the same parent.
int MarkLeft(const QAbstractButton* button, QStyle::SubElement indicator)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->x() + button->style()->subElementRect(indicator, &option, button).left();
}

// In Frame1 each caption ends clear of the next element's mark (the elements stand at their
// written places), and the last one clear of Text3.
TEST_F(Layout, TheTransparencyCaptionsStandClearOfTheNextElement)
{
    const Shown form = window();
    // The drawn parts are compared, not the widgets' rectangles, because those do overlap: Option2
    // covers 72 to 144 while Option1 already starts at 128. A check box and an option need
    // different style elements.
    const int check1 = CaptionRight(form.Check1, QStyle::SE_CheckBoxContents);
    const int option2 = CaptionRight(form.Option2, QStyle::SE_RadioButtonContents);
    const int option1 = CaptionRight(form.Option1, QStyle::SE_RadioButtonContents);
    // twice the 2 pixels between a mark and its own caption
    EXPECT_GE(MarkLeft(form.Option2, QStyle::SE_RadioButtonIndicator) - check1, 4);
    EXPECT_GE(MarkLeft(form.Option1, QStyle::SE_RadioButtonIndicator) - option2, 4);
    // Text3 is an edit box without a mark, so its own left edge is the limit.
    EXPECT_GE(form.Text3->x() - option1, 4);
    EXPECT_LE(option1, form.Option1->geometry().right()) << "the caption is not cut";
}

// Every element that the user works has a tooltip that says what it does (more than its
// caption), and the delay box's names its keys.
TEST_F(Layout, EveryControlHasATooltipSayingWhatItDoes)
{
    const Shown form = window();
    for (const char* name : {"Drive1", "Dir1", "File1", "ListTime", "List2", "Check2", "Check1", "Option2",
                             "Option1", "Text3", "Text2"}) {
        SCOPED_TRACE(name);
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr);
        // The margin of 5 keeps a tooltip that merely repeats the caption from passing. Check1's
        // caption has 3 characters, so its tooltip needs at least 9; a list, for which TextOf
        // gives nothing, needs at least 6.
        EXPECT_GT(widget->toolTip().size(), TextOf(widget).size() + 5) << widget->toolTip().toStdString();
    }
    for (const char* key : {"Up", "Page Down", "Home", "End", "Shift", "Ctrl+A"}) {
        EXPECT_TRUE(form.Text2->toolTip().contains(QLatin1String(key))) << key;
    }
    for (QAction* action : form.Toolbar1->actions()) {
        if (!action->isSeparator()) {
            // The tooltip is read from the button that the toolbar made for the action, which is
            // what the pointer rests on.
            EXPECT_FALSE(form.Toolbar1->widgetForAction(action)->toolTip().isEmpty())
                << action->text().toStdString();
        }
    }
}

TEST_F(Layout, ToolbarHasNineItemsWithIconsAboveCaptions)
{
    // A null caption stands for a separator: items 3, 5 and 6, which leaves six buttons. The array
    // below has its nulls at the same positions, and both are read with index - 1 because the
    // items count from 1.
    const char* captions[] = {"Make", "Open", nullptr, "View", nullptr, nullptr, "List Clear", "Help", "END"};
    // the window's own command actions, which its keys and menus use as well
    const char* commands[] = {"actionMake", "actionOpen",      nullptr,      "actionView", nullptr,
                              nullptr,      "actionListClear", "actionHelp", "actionEnd"};
    const Shown form = window();
    EXPECT_EQ(form.Toolbar1->actions().size(), 9);
    for (int index = 1; index <= 9; ++index) {
        SCOPED_TRACE(index);
        QAction* action = form.Toolbar1->actions().at(index - 1);
        ASSERT_NE(action, nullptr);
        if (commands[index - 1] != nullptr) {
            // Compares pointers: the toolbar must hold the very same action object, not a second
            // one with an equal caption.
            EXPECT_EQ(action, Action(*form, commands[index - 1]));
        }
        const char* caption = captions[index - 1];
        EXPECT_EQ(action->isSeparator(), caption == nullptr);
        // A separator has no tool button, so the checks below would fail on it.
        if (!caption) {
            continue;
        }
        const auto* button = qobject_cast<QToolButton*>(form.Toolbar1->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(caption));
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->height(), 28);
        EXPECT_LE(button->geometry().right(), 476);
    }
}

TEST_F(Layout, StatusBarShowsTheDateAndTimeInTheShortForms)
{
    const QLocale locale = QLocale::system();
    // The clock may pass a minute or midnight while the window is being opened and read, so the
    // time is taken on both sides and either text is accepted. With 23:59 before and 00:00 after,
    // both dates and both times are valid.
    const QDateTime before = QDateTime::currentDateTime();
    const Shown form = window();
    const QString date = Panel(form, "StatusBar1Date")->text();
    const QString time = Panel(form, "StatusBar1Time")->text();
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList dates{locale.toString(before.date(), QLocale::ShortFormat),
                            locale.toString(after.date(), QLocale::ShortFormat)};
    const QStringList times{locale.toString(before.time(), QLocale::ShortFormat),
                            locale.toString(after.time(), QLocale::ShortFormat)};
    EXPECT_TRUE(dates.contains(date)) << date.toStdString();
    EXPECT_TRUE(times.contains(time)) << time.toStdString();
    EXPECT_EQ(Panel(form, "StatusBar1Note")->text(), QString());
    EXPECT_EQ(Panel(form, "StatusBar1Date")->width(), 96);
    EXPECT_EQ(Panel(form, "StatusBar1Time")->width(), 96);
    EXPECT_EQ(Panel(form, "StatusBar1Note")->width(), 280);
    // the panels lie side by side inside the window
    EXPECT_EQ(Panel(form, "StatusBar1Date")->geometry(), QRect(0, 0, 96, 20));
    // A gap of 2 pixels separates the panels: 96 + 2 = 98, then 98 + 96 + 2 = 196, and the note
    // panel's 280 reaches the window's width of 476.
    EXPECT_EQ(Panel(form, "StatusBar1Time")->geometry(), QRect(98, 0, 96, 20));
    EXPECT_EQ(Panel(form, "StatusBar1Note")->geometry(), QRect(196, 0, 280, 20));
}

} // namespace
} // namespace loopsmith::test
