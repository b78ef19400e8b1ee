// SPDX-License-Identifier: GPL-3.0-or-later
// formMain resized and maximized: the masters' area takes the extra room, the masters stop
// overlapping once there is width for both, and the size and place are kept between runs.
#include "transfold/app/form_main_sizes.h"

#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

TEST(HolderPlaces, OverlapShrinksWithTheWidthUntilTheHoldersLieSideBySide)
{
    struct Case {
        const char* name;
        QSize inner;
        QRect left;
        QRect right;
    };
    const Case cases[] = {
        {"written", {754, 549}, {0, 80, 430, 417}, {321, 80, 430, 417}},
        {"smaller than written", {300, 200}, {0, 80, 430, 417}, {321, 80, 430, 417}},
        {"wider", {800, 549}, {0, 80, 430, 417}, {367, 80, 430, 417}},
        {"one short of side by side", {862, 549}, {0, 80, 430, 417}, {429, 80, 430, 417}},
        {"side by side", {863, 549}, {0, 80, 430, 417}, {430, 80, 430, 417}},
        {"wide and tall", {1203, 849}, {0, 80, 600, 717}, {600, 80, 600, 717}},
        {"odd width", {1204, 549}, {0, 80, 600, 417}, {600, 80, 601, 417}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<QRect, 2> places = HolderPlaces(c.inner);
        EXPECT_EQ(places[0], c.left);
        EXPECT_EQ(places[1], c.right);
    }
}

class FormMainSizes : public WindowTest {
protected:
    // Resizes the window as a window manager does, so that its inner area is `inner`.
    void ResizeInner(QSize inner)
    {
        win().resize(inner.width(), inner.height() + win().menuBar()->height());
        const QSize expected = inner.expandedTo(kWrittenInnerSize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w().inner->size() == expected; }, 2000))
            << w().inner->width() << " x " << w().inner->height();
    }
    // Where a master lies in the inner area's pixels.
    QRect MasterInInner(int i) const
    {
        return QRect(w().Master[i]->mapTo(w().inner, QPoint(0, 0)), w().Master[i]->size());
    }
    // How many of a master's top rows the thumbnails' frame leaves on view.
    int VisibleRows(int i) const { return w().Frame1->y() - MasterInInner(i).top(); }
};

TEST_F(FormMainSizes, OpensAtTheWrittenSizeWithTheMastersOverlappingAsWritten)
{
    EXPECT_EQ(w().inner->size(), QSize(754, 549));
    EXPECT_EQ(MasterInInner(0).right() - MasterInInner(1).left() + 1, 55)
        << "the right master covers the left";
    EXPECT_EQ(VisibleRows(0), 86) << "inside the holder's border";
    ResizeInner({300, 200});
    EXPECT_EQ(w().inner->size(), QSize(754, 549)) << "never smaller than written";
}

TEST_F(FormMainSizes, ExtraRoomGoesToTheMastersAndTheBottomRowFollowsTheEdge)
{
    w().HScroll1->setValue(Studio::kMaxWidth);
    ClickDraw();
    ResizeInner({1200, 800});
    const int dh = 800 - 549;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w().Picture1[i]->geometry(), HolderPlaces({1200, 800})[static_cast<std::size_t>(i)]);
        EXPECT_EQ(w().PicV[i]->height(), 416 + dh);
        EXPECT_EQ(VisibleRows(i), 86 + dh);
        // the scroll range counts the taller holder: a master shorter than it scrolls down
        const int maximum = Studio::scrollMaximumFor(studio().Master(i).height(), 417 + dh);
        EXPECT_EQ(w().PicV[i]->maximum(), std::abs(maximum));
    }
    EXPECT_LE(MasterInInner(0).right(), MasterInInner(1).left()) << "420 px masters side by side";
    // the right bar as far from the right holder's right edge as written (750 - 747)
    EXPECT_EQ(w().Picture1[1]->geometry().right() - (w().PicV[1]->mapTo(w().inner, QPoint(0, 0)).x() + 16),
              3);
    for (QWidget* element : {static_cast<QWidget*>(w().Command1), static_cast<QWidget*>(w().Command2),
                             static_cast<QWidget*>(w().Command3), static_cast<QWidget*>(w().Command4),
                             static_cast<QWidget*>(w().Command5), static_cast<QWidget*>(w().Combo1)}) {
        SCOPED_TRACE(element->objectName().toStdString());
        EXPECT_EQ(element->y(), 520 + dh);
    }
    EXPECT_EQ(w().Frame1->geometry(), QRect(0, 168 + dh, 753 + 446, 345));
    EXPECT_EQ(w().Framepic->width(), 737 + 446);
    // the thumbnails are laid out on the wider strip, the last one at its right end
    const int last = studio().maxstep();
    const SlotPlace place = ThumbnailPlace(last, last, w().Framepic->width(), w().Framepic->height(),
                                           w().AniImage[last]->width(), w().AniImage[last]->height());
    EXPECT_EQ(w().AniImage[last]->pos(), QPoint(place.left, place.top));
    // the playing preview stays centred in its frame
    w().actionPreview->trigger();
    EXPECT_NEAR(w().PreView->geometry().center().x(), w().Frame4->width() / 2, 1);

    ResizeInner({754, 549});
    EXPECT_EQ(w().Picture1[1]->geometry(), QRect(321, 80, 430, 417)) << "back to the written layout";
    EXPECT_EQ(w().Command2->y(), 520);
}

TEST_F(FormMainSizes, MaximizedTheMastersAreaTakesTheScreen)
{
    win().showMaximized();
    // the offscreen screen is a little larger than the written window
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().inner->size() != kWrittenInnerSize; }, 2000));
    EXPECT_TRUE(win().isMaximized());
    const QSize inner = w().inner->size();
    EXPECT_GE(inner.width(), 754);
    EXPECT_GT(inner.height(), 549);
    EXPECT_EQ(w().Command2->y(), 520 + inner.height() - 549);
    EXPECT_EQ(w().Picture1[1]->geometry(), HolderPlaces(inner)[1]);
}

TEST_F(FormMainSizes, SizeAndPlaceAreKeptBetweenRuns)
{
    ResizeInner({1000, 700});
    win().move(50, 60);
    ASSERT_TRUE(win().close());
    Open();
    EXPECT_EQ(w().inner->size(), QSize(1000, 700));
    EXPECT_EQ(win().frameGeometry().topLeft(), QPoint(50, 60));
    EXPECT_EQ(w().Picture1[1]->geometry(), HolderPlaces({1000, 700})[1]);

    win().showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return win().isMaximized(); }, 2000));
    ASSERT_TRUE(win().close());
    Open();
    EXPECT_TRUE(win().isMaximized());
    win().showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().inner->size() == QSize(1000, 700); }, 2000))
        << "its size before it was maximized";

    w().mnafresh->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().inner->size() == QSize(754, 549); }, 2000));
    EXPECT_EQ(win().frameGeometry().topLeft(), QPoint(31, 38));
}

} // namespace
} // namespace transfold::app::testing
