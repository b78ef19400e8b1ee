// SPDX-License-Identifier: GPL-3.0-or-later
// The window's preview and hover pictures: Ctrl+P opens the preview over the frame list, which
// then follows every change of the list, the delays and the options; a hover over a List2 row
// or a File1 file shows the file's picture beside the element's own tooltip.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/preview_cells.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/tests/window/preview_probe.h"
#include "loopsmith/tests/window/window_test_support.h"

namespace loopsmith::test {
namespace {

class WindowExtras : public WindowTest {
protected:
    // The preview window, a top-level window of its own.
    static PreviewWindow* Preview()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<PreviewWindow*>(window)) {
                return preview;
            }
        }
        return nullptr;
    }

    // Lets the gathered changes reach the preview: each of the two gathers waits for one pass
    // of the event loop.
    static void Settle()
    {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
        }
    }

    // Whether `holds` comes true while the preview assembles and composites its frames on its
    // own thread.
    template <typename Condition>
    static bool Eventually(Condition holds)
    {
        return QTest::qWaitFor(holds, 10000);
    }

    // The colour at the centre of the preview's white cell.
    static QColor WhiteCellCentre(PreviewWindow* preview)
    {
        auto* cells = preview->findChild<PreviewCells*>(QStringLiteral("PreviewCells"));
        return cells->grab().toImage().pixelColor(PreviewCellRect(*cells, 0).center());
    }

    static QString HoverText(QAbstractItemView* list, int row)
    {
        QToolTip::hideText();
        const QPoint pos = RowRect(list, row).center();
        QHelpEvent event(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &event);
        // a file that takes a moment to read is named by a "being read" tip until it is
        EXPECT_TRUE(
            Eventually([] { return !QToolTip::text().contains(QStringLiteral("reading the file")); }));
        return QToolTip::text();
    }
};

TEST_F(WindowExtras, CtrlPOpensThePreviewWhichFollowsTheListTheDelaysAndTheOptions)
{
    const Shown form = openWindow();
    PreviewWindow* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isVisible());
    // colour 0 (black) is the transparent colour each of these files declares
    dropFiles({workFile(QStringLiteral("a.gif"), OnePixelGif(0))});
    dropFiles({workFile(QStringLiteral("b.gif"), OnePixelGif(0))});
    QTest::keyClick(form.window, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Loopsmith Preview"));
    EXPECT_TRUE(Eventually([&] { return PreviewFrameCount(*preview) == 2; }));

    dropFiles({workFile(QStringLiteral("c.gif"), OnePixelGif(0))});
    Settle();
    EXPECT_TRUE(Eventually([&] { return PreviewFrameCount(*preview) == 3; }));

    PreviewPause(*preview);
    PreviewStepForward(*preview); // frame 1 of 3: row 1 of the list
    ClickRow(form.List2, 1);
    form.Text2->selectAll();
    QTest::keyClicks(form.Text2, QStringLiteral("30"));
    Settle();
    auto* position = preview->findChild<QLabel*>(QStringLiteral("PreviewPosition"));
    EXPECT_TRUE(Eventually([&] { return position->text().contains(QStringLiteral("0.30 s")); }))
        << position->text().toStdString();
    EXPECT_EQ(PreviewCurrentFrame(*preview), 1);

    ASSERT_TRUE(form.Check1->isChecked());
    // the pixel is transparent
    EXPECT_TRUE(Eventually([&] { return WhiteCellCentre(preview) == QColor(Qt::white); }));
    form.Check1->click();
    Settle();
    // no transparency: the pixel is black
    EXPECT_TRUE(Eventually([&] { return WhiteCellCentre(preview) == QColor(Qt::black); }));

    form.List2->setCurrentIndex(form.List2->model()->index(0, 0));
    DoubleClickRow(form.List2, 0); // a removal: two frames are left
    Settle();
    EXPECT_TRUE(Eventually([&] { return PreviewFrameCount(*preview) == 2; }));

    Trigger(*form, "actionListClear");
    Settle();
    EXPECT_TRUE(Eventually([&] { return PreviewFrameCount(*preview) == 0; }));
    EXPECT_TRUE(Eventually([&] { return !PreviewMessage(*preview).isEmpty(); }));

    form->close();
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(WindowExtras, AHoverOverAListRowOrAFileShowsItsPictureBesideTheTooltip)
{
    const QString a = workFile(QStringLiteral("a.gif"), OnePixelGif(1));
    const Shown form = openWindow({a});
    const QString row = HoverText(form.List2, 0);
    EXPECT_TRUE(row.contains(QStringLiteral("DoubleClick to Remove"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("1 × 1 pixels, 2 colours")));
    EXPECT_TRUE(row.contains(QStringLiteral("transparent colour: index 1")));
    EXPECT_TRUE(row.contains(QStringLiteral("<img")));

    form.File1->setNativeFolder(QFile::encodeName(workFolder()));
    ASSERT_EQ(RowTexts(form.File1).count(QStringLiteral("a.gif")), 1);
    const QString file = HoverText(form.File1, RowOf(form.File1, QStringLiteral("a.gif")));
    EXPECT_TRUE(file.contains(QStringLiteral("DoubleClick to Add List"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("1 × 1 pixels, 2 colours")));
}

} // namespace
} // namespace loopsmith::test
