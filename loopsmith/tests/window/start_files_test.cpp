// SPDX-License-Identifier: GPL-3.0-or-later
// Files given to the program at start: each is added as a drop of that one file adds it, and a
// frame list is opened.
#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

using StartFiles = WindowTest;

TEST_F(StartFiles, AreAddedInOrderAsDropsOfOneFileEach)
{
    const QString a = workFile(QStringLiteral("a.gif"), OnePixelGif());
    const QString b = workFile(QStringLiteral("b.gif"), OnePixelGif(7));
    const QString notes = workFile(QStringLiteral("notes.txt"), Bytes{'h', 'i'});
    const QString make = workFile(QStringLiteral("make"), OnePixelGif());
    // relative names are taken from the folder current at start, which is the work folder
    const Shown started = openWindow({a, QStringLiteral("b.gif"), notes, QStringLiteral("./make"), a});
    const QStringList expected{a, b, make, a};
    EXPECT_EQ(RowTexts(started.List1), expected);
    EXPECT_EQ(RowTexts(started.ListTime), (QStringList{"50", "50", "50", "50"}));
    EXPECT_EQ(Count(started.List2), 4);
    EXPECT_EQ(CurrentRow(started.List1), 3);
    EXPECT_EQ(SelectedRows(started.ListTime), QList<int>{3});
    EXPECT_EQ(started.Text3->text(), QStringLiteral("0")) << "a drop does not read the index";
    ASSERT_EQ(m_dialogs.messages.size(), 1) << "what is left out is named once";
    EXPECT_TRUE(m_dialogs.messages[0].contains(notes + QStringLiteral(": not a GIF file")))
        << m_dialogs.messages[0].toStdString();

    const Shown dropped = openWindow();
    for (const QString& file : expected) {
        dropFiles({file});
    }
    EXPECT_EQ(RowTexts(dropped.List1), RowTexts(started.List1));
    EXPECT_EQ(RowTexts(dropped.List2), RowTexts(started.List2));
    EXPECT_EQ(RowTexts(dropped.ListTime), RowTexts(started.ListTime));
}

TEST_F(StartFiles, NoFilesOrEmptyNamesAddNothing)
{
    const Shown form = openWindow({QString(), QString()});
    EXPECT_EQ(Count(form.List1), 0);
    EXPECT_EQ(CurrentRow(form.List1), -1);
    EXPECT_EQ(form.Text2->text(), QStringLiteral("50"));
}

} // namespace
} // namespace loopsmith::test
