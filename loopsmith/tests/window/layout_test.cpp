// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: each element's place, size, text and tooltip, the toolbar and the
// status bar.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/status_clock.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

using Layout = WindowTest;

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

TEST_F(Layout, ElementsStandWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        const char* parent;
        QRect place;
        const char* text;
        const char* tip;
    };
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
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed border";
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(widget->geometry(), c.place);
        EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.text));
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tip));
    }
    EXPECT_FALSE(form.List1->isVisible());
    EXPECT_FALSE(form.Command1->geometry().intersects(form->rect()));
}

TEST_F(Layout, ToolbarHasNineItemsWithIconsAboveCaptions)
{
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
            EXPECT_EQ(action, Action(*form, commands[index - 1]));
        }
        const char* caption = captions[index - 1];
        EXPECT_EQ(action->isSeparator(), caption == nullptr);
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
    EXPECT_EQ(Panel(form, "StatusBar1Time")->geometry(), QRect(98, 0, 96, 20));
    EXPECT_EQ(Panel(form, "StatusBar1Note")->geometry(), QRect(196, 0, 280, 20));
}

} // namespace
} // namespace loopsmith::test
