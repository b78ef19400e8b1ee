// SPDX-License-Identifier: GPL-3.0-or-later
// What the frame lists show: the highlight on the screen always matches the selection, a
// delay is shown whole however many rows there are, and a path's row ends with its file's name.
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_name_delegate.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

class FrameListPaint : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"}) {
            workFile(QString::fromLatin1(name), OnePixelGif());
        }
    }

    // The screen shows the selection of ListTime and List2 in view: by what was painted last
    // and by a fresh paint alike.
    void expectShownSelection()
    {
        const Shown form = window();
        for (QAbstractItemView* list :
             {static_cast<QAbstractItemView*>(form.ListTime), static_cast<QAbstractItemView*>(form.List2)}) {
            SCOPED_TRACE(list->objectName().toStdString());
            QList<int> selectedInView;
            for (const int row : SelectedRows(list)) {
                if (RowRect(list, row).intersects(list->viewport()->rect())) {
                    selectedInView << row;
                }
            }
            EXPECT_EQ(ShownHighlightedRows(list), selectedInView);
            EXPECT_EQ(GrabbedHighlightedRows(list), selectedInView);
        }
    }

    void typeInDelayBox(const QString& text)
    {
        QLineEdit* box = window().Text2;
        QTest::mouseDClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

// What the screen shows is read from what was painted: a selection that no list was told of
// is not shown, although a fresh paint would show it.
TEST_F(FrameListPaint, TheShownRowsAreThoseLastPainted)
{
    const Shown form = window();
    addFromFileList(QStringLiteral("a.gif"));
    addFromFileList(QStringLiteral("b.gif"));
    ASSERT_EQ(ShownHighlightedRows(form.ListTime), QList<int>{1});
    {
        const QSignalBlocker quiet(form.ListTime->selectionModel());
        form.ListTime->selectionModel()->select(form.ListTime->model()->index(0, 0),
                                                QItemSelectionModel::Select);
    }
    EXPECT_EQ(ShownHighlightedRows(form.ListTime), QList<int>{1});
    EXPECT_EQ(GrabbedHighlightedRows(form.ListTime), (QList<int>{0, 1}));
}

TEST_F(FrameListPaint, ThreeDoubleClicksInTheFileListShowTheLastRowHighlighted)
{
    const Shown form = window();
    QCoreApplication::processEvents();
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) {
        SCOPED_TRACE(name);
        addFromFileList(QString::fromLatin1(name));
        expectShownSelection();
    }
    EXPECT_EQ(SelectedRows(form.ListTime), QList<int>{2});
}

TEST_F(FrameListPaint, TypingADelayThenMakeLeavesTheRowsItChangesHighlighted)
{
    const Shown form = window();
    for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif"}) {
        addFromFileList(QString::fromLatin1(name));
    }
    ClickRow(form.ListTime, 1);
    ClickRow(form.ListTime, 3, Qt::ShiftModifier);
    ASSERT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2, 3}));
    typeInDelayBox(QStringLiteral("20"));
    expectShownSelection();

    m_dialogs.saveAnswers.push_back(workFolder() + QStringLiteral("/out.gif"));
    QTest::mouseClick(form.Toolbar1->widgetForAction(Action(*form, "actionMake")), Qt::LeftButton);
    ASSERT_TRUE(m_dialogs.messages.isEmpty()) << m_dialogs.messages.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(workFolder() + QStringLiteral("/out.gif")));
    expectShownSelection();
    EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{1, 2, 3}));

    // the next keystroke changes exactly the rows shown highlighted
    typeInDelayBox(QStringLiteral("7"));
    EXPECT_EQ(RowTexts(form.ListTime), (QStringList{"50", "7", "7", "7"}));
    expectShownSelection();
}

// The lists scroll together while rows are added at the bottom, clicked and widened.
TEST_F(FrameListPaint, ScrolledListsShowTheSelection)
{
    const Shown form = window();
    const QString file = workFolder() + QStringLiteral("/a.gif");
    for (int i = 0; i < 25; ++i) {
        dropFiles({file});
    }
    {
        SCOPED_TRACE("the last added, scrolled into view");
        expectShownSelection();
        EXPECT_EQ(ShownHighlightedRows(form.ListTime), QList<int>{24});
    }
    form.List2->verticalScrollBar()->setValue(3);
    ClickRow(form.List2, 5);
    ClickRow(form.ListTime, 8, Qt::ShiftModifier);
    typeInDelayBox(QStringLiteral("9"));
    {
        SCOPED_TRACE("a range widened after scrolling");
        EXPECT_EQ(SelectedRows(form.ListTime), (QList<int>{5, 6, 7, 8}));
        expectShownSelection();
    }
    const QPoint over = form.ListTime->viewport()->rect().center();
    QWheelEvent wheel(over, form.ListTime->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form.ListTime->viewport(), &wheel);
    {
        SCOPED_TRACE("scrolled by the wheel");
        expectShownSelection();
    }
}

// With more rows than fit, one scroll bar at the right edge moves the lists together, and the
// delay list keeps its whole width for the delays.
TEST_F(FrameListPaint, ManyRowsLeaveTheDelaysTheirWholeWidth)
{
    const Shown form = window();
    const QString file = workFolder() + QStringLiteral("/a.gif");
    for (int i = 0; i < 20; ++i) {
        dropFiles({file});
    }
    form.Text2->setText(QStringLiteral("100"));
    QCoreApplication::processEvents();
    ASSERT_GT(form.List2->verticalScrollBar()->maximum(), 0) << "20 rows do not fit";
    EXPECT_TRUE(form.List2->verticalScrollBar()->isVisible());
    EXPECT_FALSE(form.ListTime->verticalScrollBar()->isVisible());
    EXPECT_EQ(form.ListTime->viewport()->width(), form.ListTime->width() - 2 * form.ListTime->frameWidth());
    const int row = CurrentRow(form.List1);
    ASSERT_EQ(RowText(form.ListTime, row), QStringLiteral("100"));
    const QRect place = RowRect(form.ListTime, row);
    // the item's text stands between margins of the style's focus frame and one pixel
    const int margin =
        form.ListTime->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form.ListTime) + 1;
    EXPECT_GE(place.width() - 2 * margin,
              QFontMetrics(form.ListTime->font()).horizontalAdvance(QStringLiteral("100")));

    // the wheel over the delays moves the paths with them
    form.List2->verticalScrollBar()->setValue(form.List2->verticalScrollBar()->maximum());
    const QPoint over = form.ListTime->viewport()->rect().center();
    QWheelEvent wheel(over, form.ListTime->viewport()->mapToGlobal(over), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form.ListTime->viewport(), &wheel);
    EXPECT_LT(form.List2->verticalScrollBar()->value(), form.List2->verticalScrollBar()->maximum());
    EXPECT_EQ(form.ListTime->verticalScrollBar()->value(), form.List2->verticalScrollBar()->value());
}

} // namespace
} // namespace loopsmith::test

namespace loopsmith::test {
namespace {

class FrameNames : public WindowTest {
protected:
    // Drops GIF files of these names in the work folder's `subfolder` (made) onto List2, in
    // this order.
    void dropNamed(const QString& subfolder, const QStringList& names)
    {
        const QString folder = workFolder() + QLatin1Char('/') + subfolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList paths;
        for (const QString& name : names) {
            paths << folder + QLatin1Char('/') + name;
            WriteBytes(paths.last(), OnePixelGif());
        }
        dropFiles(paths);
    }
};

// The display paths of numbered files in a long folder are wider than List2; what is drawn
// must still end with each file's name, so that rows that differ only there look different.
TEST_F(FrameNames, EachDrawnRowEndsWithTheFilesName)
{
    const QStringList names{"WWWWWWWWWWWWWWWWWW-08.gif", "WWWWWWWWWWWWWWWWWW-09.gif",
                            "WWWWWWWWWWWWWWWWWW-08.gif"};
    ASSERT_NO_FATAL_FAILURE(dropNamed(QStringLiteral("holiday-pictures/many"), names));
    const Shown form = window();
    ClickRow(form.ListTime, 0);
    form.Text2->setFocus();
    const QImage shown = form.List2->viewport()->grab().toImage();
    const auto rowImage = [&](int row) { return shown.copy(RowRect(form.List2, row)); };
    const QFontMetrics metrics(form.List2->font());
    ASSERT_GT(metrics.horizontalAdvance(RowText(form.List2, 1)), form.List2->viewport()->width())
        << "the display path must not fit, or nothing is elided";
    EXPECT_NE(rowImage(1), rowImage(2)) << "08 and 09 are told apart";
    EXPECT_TRUE(RowText(form.List2, 1).endsWith(names[1])) << RowText(form.List2, 1).toStdString();
}

// A name too long for the display budget is cut at its end by the compaction, extension and
// number included; the row then draws the whole name, elided in the middle, so that files
// that differ only near the end of their names are still told apart and show their type.
TEST_F(FrameNames, ANameCutByTheCompactionIsDrawnWholeElidedInTheMiddle)
{
    const QStringList names{"frame_with_a_rather_long_name_0001.gif",
                            "frame_with_a_rather_long_name_0002.gif",
                            "frame_with_a_rather_long_name_0001.gif"};
    ASSERT_NO_FATAL_FAILURE(dropNamed(QStringLiteral("holiday"), names));
    const Shown form = window();
    ASSERT_EQ(RowText(form.List2, 0), RowText(form.List2, 1))
        << "the compaction leaves the two names alike: " << RowText(form.List2, 0).toStdString();
    ClickRow(form.ListTime, 2);
    form.Text2->setFocus();
    const QImage shown = form.List2->viewport()->grab().toImage();
    const auto rowImage = [&](int row) { return shown.copy(RowRect(form.List2, row)); };
    EXPECT_NE(rowImage(0), rowImage(1)) << "0001 and 0002 are told apart";
}

// The text that List2 draws for `row`, as its delegate lays the row out for painting.
class DrawnText : public FrameNameDelegate {
public:
    explicit DrawnText(QAbstractItemView* list)
        : FrameNameDelegate(
              [list](int row) {
                  return list->model()->index(row, 0).data(FrameModel::FullPathRole).toString();
              },
              nullptr),
          m_list(list)
    {}

    QString operator()(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(m_list);
        option.widget = m_list;
        option.rect = m_list->visualRect(m_list->model()->index(row, 0));
        initStyleOption(&option, m_list->model()->index(row, 0));
        return option.text;
    }

    // The width that a row's text may take: the viewport's, less the style's margins.
    int textWidth() const
    {
        return m_list->viewport()->width() -
               2 * (m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1);
    }

private:
    QAbstractItemView* m_list;
};

// With enough rows for the scroll bar, at the written size, a name of 20 characters (capitals
// included) is drawn whole after what of its folder fits.
TEST_F(FrameNames, AtTheWrittenSizeANameOfTwentyCharactersIsDrawnWhole)
{
    const QStringList names{"windowsxp_active.gif", "tb_Closeinactive.gif", "Frame_0001_of_99.gif",
                            "SCREENSHOT_0001A.gif", "写真一二三四五六七八九十十一十二十.gif"};
    QStringList dropped;
    for (int i = 0; i < 6; ++i) {
        dropped << names;
    }
    ASSERT_NO_FATAL_FAILURE(dropNamed(QStringLiteral("holiday-pictures/set300/more"), dropped));
    const Shown form = window();
    ASSERT_TRUE(form.List2->verticalScrollBar()->isVisible());
    const DrawnText drawn(form.List2);
    const QFontMetrics metrics(form.List2->font());
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(names[row].toStdString());
        const QString text = drawn(row);
        EXPECT_TRUE(text.endsWith(QLatin1Char('/') + names[row])) << text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(text), drawn.textWidth());
    }
    // a name wider than the whole row keeps its start and its end
    const QString cut = drawn(4);
    EXPECT_LE(metrics.horizontalAdvance(cut), drawn.textWidth());
    EXPECT_TRUE(cut.startsWith(QStringLiteral("写真"))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".gif"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QChar(0x2026))) << cut.toStdString();
}

// A wider window shows more of each folder, and a path that fits the row whole.
TEST_F(FrameNames, AWiderWindowDrawsMoreOfTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(dropNamed(QStringLiteral("holiday-pictures/set300"), {"windowsxp.gif"}));
    const Shown form = window();
    const DrawnText drawn(form.List2);
    const QString narrow = drawn(0);
    const QString full = RowText(form.List1, 0);
    ASSERT_NE(narrow, full) << "the work folder's path must be too long for the written size";
    form->resize(QFontMetrics(form.List2->font()).horizontalAdvance(full) + 476, 299);
    EXPECT_EQ(drawn(0), full);
    form->resize(476, 299);
    EXPECT_EQ(drawn(0), narrow);
}

} // namespace
} // namespace loopsmith::test
