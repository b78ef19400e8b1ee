// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "transfold/app/click_widgets.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

using FormMainDraw = WindowTest;
using FormMainPreview = WindowTest;

// Counts filled slots wherever they stand, each non-null picture adding 1, so a gap in the row
// goes unnoticed here; a test that cares which slots are filled has to check them one by one.
int FilledSlots(const FormMainWidgets& w)
{
    int filled = 0;
    for (const ImageHolder* slot : w.AniImage) {
        filled += !slot->picture().isNull();
    }
    return filled;
}

// A Draw fills slots 0 to maxstep, which is one picture more than maxstep, and empties the others.
TEST_F(FormMainDraw, FillsExactlyMaxstepPlusOneSlotsWithTheEnginesFrames)
{
    struct Case {
        int effect; // -1: the start-up state, effect 6 with maxstep 5
        int frames;
    };
    // The start-up case has to come first, since nothing in the loop brings that state back:
    // effect 6 starts with maxstep 5 and gives 6 frames, while choosing it in the last case sets
    // maxstep 4 and gives 5.
    for (const Case& c : {Case{-1, 6}, Case{3, 5}, Case{0, 9}, Case{6, 5}}) {
        SCOPED_TRACE(c.effect);
        if (c.effect >= 0) {
            w().Combo1->setCurrentIndex(c.effect);
        }
        ClickDraw();
        EXPECT_EQ(FilledSlots(w()), c.frames);
        for (int k = 0; k < c.frames; ++k) {
            EXPECT_EQ(w().AniImage[k]->picture(), studio().AniImage()[k]) << k;
            EXPECT_EQ(w().AniImage[k]->size(),
                      QSize(studio().Master(0).width(), studio().Master(0).height()));
        }
        // Slots past the last step must be empty again, for instance slot 5 when the 5 frames of
        // effect 3 follow the 6 of the start-up state.
        for (int k = c.frames; k < 9; ++k) {
            EXPECT_TRUE(w().AniImage[k]->picture().isNull()) << k;
        }
        EXPECT_EQ(studio().ptn(), w().Combo1->currentIndex());
    }
    EXPECT_TRUE(w().Command2->isEnabled());
}

// Slot k lies k steps from the corner, and the product is rounded, not the step: at 100 wide slot
// 2 is at 2 * 79.625 = 159.25, so 159, where a rounded step of 80 would give 160. Slot 4 shows the
// halves: 318.5 and 116.5 become 318 and 116.
TEST_F(FormMainDraw, ThumbnailsRunDiagonallyWithTheTenPixelRule)
{
    struct Case {
        int width; // Picture mode: the samples' proportion gives the height
        int effect;
        std::vector<QPoint> places;
    };
    const Case cases[] = {
        // 360 x 288: dx = 377 / 4 = 94.25; dy = 25 / 4 <= 10, so 10 per step
        {360, 3, {{0, 0}, {94, 10}, {188, 20}, {283, 30}, {377, 40}}},
        // 100 x 80: dx = 637 / 8 = 79.625, dy = 233 / 8 = 29.125; halves go to even
        {100,
         0,
         {{0, 0},
          {80, 29},
          {159, 58},
          {239, 87},
          {318, 116},
          {398, 146},
          {478, 175},
          {557, 204},
          {637, 233}}},
    };
    // Picture mode ties the height to the width, which the places below rely on; in Strings mode
    // the height would not be 288 or 80.
    QTest::mouseClick(w().picMode[1], Qt::LeftButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        w().HScroll1->setValue(c.width);
        w().Combo1->setCurrentIndex(c.effect);
        ClickDraw();
        for (std::size_t k = 0; k < c.places.size(); ++k) {
            EXPECT_EQ(w().AniImage[k]->pos(), c.places[k]) << k;
            if (k > 0) {
                EXPECT_GT(StackIndex(w().AniImage[k]), StackIndex(w().AniImage[k - 1]));
            }
        }
    }
}

TEST_F(FormMainDraw, TimerIsOffWhileDrawRunsAndEventsRunAtItsYields)
{
    // The preview is started first so that the timer is running when Draw begins; otherwise
    // finding it inactive during Draw would prove nothing.
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    ASSERT_TRUE(w().Timer1->isActive());
    int runsDuringDraw = 0;
    bool timerSeenActive = false;
    // A zero timer fires only when events are processed, so this body runs at a yield inside the
    // click on Draw below. It must be set up before that click, which returns only when Draw is
    // done.
    QTimer::singleShot(0, &win(), [&] {
        ++runsDuringDraw;
        timerSeenActive = w().Timer1->isActive();
        QTest::mouseClick(w().Command1, Qt::LeftButton); // a Draw clicked during Draw is ignored
    });
    ClickDraw();
    EXPECT_EQ(runsDuringDraw, 1);
    EXPECT_FALSE(timerSeenActive);
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_EQ(FilledSlots(w()), 6);
    EXPECT_GT(StackIndex(w().Frame4), StackIndex(w().Frame1));
}

// Draw fixes the effect and the number of steps when it starts but reads maxstep again for each
// place. With the old maxstep of 5, slot 5 would lie at the full 377 pixels instead of 236.
TEST_F(FormMainDraw, AnEffectChosenDuringDrawPlacesTheRemainingStepsButKeepsTheirNumber)
{
    QTimer::singleShot(0, &win(), [&] { w().Combo1->setCurrentIndex(0); }); // maxstep 8
    ClickDraw(); // started with effect 6 and maxstep 5
    EXPECT_EQ(FilledSlots(w()), 6);
    EXPECT_EQ(studio().ptn(), 6);
    EXPECT_EQ(studio().maxstep(), 8);
    // placed with the new maxstep: 5 * (737 - 360) / 8 = 235.625
    EXPECT_EQ(w().AniImage[5]->x(), 236);
}

// The user picks an entry from the open list, as with the mouse.
void ChooseEffect(QComboBox* list, int index)
{
    // Choosing through the open list matters when the entry is already current: setCurrentIndex
    // with the same index signals no change, while a click on the entry still counts as a choice.
    // The list must be open before visualRect is asked for the entry's place.
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    list->hidePopup();
}

// The window starts with entry 6 shown but maxstep 5, so picking entry 6 again must act although
// the index stays the same: maxstep becomes 4 and the next Draw gives 5 frames.
TEST_F(FormMainDraw, ChoosingTheEntryShownSetsItsMaxstep)
{
    ASSERT_EQ(studio().maxstep(), 5);
    ChooseEffect(w().Combo1, 6);
    EXPECT_EQ(w().Combo1->currentIndex(), 6);
    EXPECT_EQ(studio().maxstep(), 4);
    ClickDraw();
    EXPECT_EQ(FilledSlots(w()), 5);
    ChooseEffect(w().Combo1, 9);
    EXPECT_EQ(studio().maxstep(), 8);
}

TEST_F(FormMainDraw, DrawWithoutPreviewLeavesATimerWithoutIntervalSilent)
{
    ClickDraw();
    EXPECT_EQ(w().Timer1->interval(), 0);
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_GT(StackIndex(w().Frame1), StackIndex(w().Picture1[1]));
}

// Draw ends with the timer enabled: one that a stopped preview left with an interval ticks unseen.
TEST_F(FormMainDraw, DrawEnablesTheTimerSoOneThatHadAnIntervalTicksUnseen)
{
    // The first click starts the preview and the second stops it, which leaves the timer off but
    // with its interval still at 1.
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    ASSERT_FALSE(w().Timer1->isActive());
    ClickDraw();
    EXPECT_TRUE(w().Frame4->isHidden());
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_EQ(w().Timer1->interval(), 1);
}

// One tick of the preview's timer; returns the slot it showed, as its frame's title numbers it.
int TickShows(const FormMainWidgets& w)
{
    // Titles count from 1 and slots from 0, so "preview 1" returns 0. A title without a number
    // gives -1, which is no slot.
    Tick(w.Timer1);
    const QString prefix = QStringLiteral("preview ");
    EXPECT_TRUE(w.Frame4->title().startsWith(prefix)) << w.Frame4->title().toStdString();
    return w.Frame4->title().mid(prefix.size()).toInt() - 1;
}

// What PreView shows inside its border.
QImage PreviewShows(const FormMainWidgets& w)
{
    // PreView is two pixels wider and higher than a master, one for each border line; cutting them
    // off leaves an image that can be compared with a frame pixel for pixel.
    const QImage shown = Shown(w.PreView);
    return shown.copy(1, 1, shown.width() - 2, shown.height() - 2);
}

TEST_F(FormMainPreview, StartHoldsFirstAndLastFramesTwoSecondsOthersATenth)
{
    ClickDraw();
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    EXPECT_FALSE(w().Frame4->isHidden());
    EXPECT_EQ(w().Command4->text(), "STOP");
    EXPECT_EQ(w().Timer1->interval(), 1);
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_GT(StackIndex(w().Frame4), StackIndex(w().Frame1));

    // the first tick shows slot 0
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().Frame4->title() == "preview 1"; }, 2000));
    // A tick shows its slot and then sets how long that slot stays, so the interval read after a
    // tick belongs to the slot on view.
    EXPECT_EQ(w().Timer1->interval(), 2000);
    EXPECT_EQ(PreviewShows(w()), Pixels(studio().AniImage()[0].image()));

    // Slot 0 was shown by the tick above, so k = 0 shows slot 1. With maxstep 5, k = 4 reaches the
    // last slot (2000), k = 5 wraps to slot 0 (2000) and k = 6 is slot 1 again (100).
    const int expected[] = {100, 100, 100, 100, 2000, 2000, 100};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const int n = TickShows(w());
        EXPECT_EQ(n, (k + 1) % 6);
        EXPECT_EQ(w().Timer1->interval(), expected[k]);
        EXPECT_EQ(PreviewShows(w()), Pixels(studio().AniImage()[n].image()));
    }
    EXPECT_EQ(TickShows(w()), 2);
}

TEST_F(FormMainPreview, StopHidesAndEveryStartBeginsAgainAtTheFirstSlot)
{
    ClickDraw();
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    TickShows(w());
    TickShows(w());
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    EXPECT_TRUE(w().Frame4->isHidden());
    EXPECT_EQ(w().Command4->text(), "Preview");
    EXPECT_FALSE(w().Timer1->isActive());
    // the stop set the counter back: a tick now (unseen, the timer stays off) shows slot 0
    EXPECT_EQ(TickShows(w()), 0);
    EXPECT_FALSE(w().Timer1->isActive());

    // The unseen tick moved the counter on, so showing slot 0 here proves that a start sets it
    // back too, not only a stop.
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    EXPECT_EQ(TickShows(w()), 0);
    EXPECT_EQ(w().Frame4->title(), "preview 1");
    EXPECT_EQ(w().Timer1->interval(), 2000);
}

TEST_F(FormMainPreview, BeforeAnyDrawThePreviewShowsEmptyFramesWhileCounting)
{
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Tick(w().Timer1);
        EXPECT_EQ(w().Frame4->title(), QString("preview %1").arg(n));
        // no picture: PreView shows its own background all over
        const QImage shown = PreviewShows(w());
        ASSERT_FALSE(shown.isNull());
        // A sample of every third pixel each way is enough for a plain area, and ASSERT ends the
        // test at the first wrong one instead of reporting each.
        for (int y = 0; y < shown.height(); y += 3) {
            for (int x = 0; x < shown.width(); x += 3) {
                ASSERT_EQ(shown.pixel(x, y), ToQColor(kButtonFace).rgb()) << x << ", " << y;
            }
        }
    }
}

// The tick reads maxstep each time, so the new effect shortens the running loop without a Draw:
// slot 4 becomes the last and slot 5 drops out. A Draw in mid-preview neither hides the frame nor
// resets the counter, so slot 2 follows slot 1.
TEST_F(FormMainPreview, AnotherEffectChangesTheLoopAtTheNextTickAndDrawKeepsTheCounter)
{
    ClickDraw(); // maxstep 5
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(TickShows(w()), k);
    }
    w().Combo1->setCurrentIndex(3); // maxstep 4
    EXPECT_EQ(TickShows(w()), 3);
    EXPECT_EQ(w().Timer1->interval(), 100);
    EXPECT_EQ(TickShows(w()), 4);
    EXPECT_EQ(w().Timer1->interval(), 2000); // n = 4 is now the last frame
    EXPECT_EQ(TickShows(w()), 0);
    EXPECT_EQ(TickShows(w()), 1);
    ClickDraw();
    EXPECT_FALSE(w().Frame4->isHidden());
    EXPECT_EQ(w().Command4->text(), "STOP");
    EXPECT_EQ(TickShows(w()), 2);
}

TEST_F(FormMainDraw, ThumbnailClicksBringTheStripAndTheSlotToTheFront)
{
    ClickDraw();
    // A click on the window's background sends the strip to the back, so that the thumbnail's
    // click has something to undo.
    QTest::mouseClick(w().inner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 510));
    ASSERT_EQ(StackIndex(w().Frame1), 0);
    QTest::mouseClick(w().AniImage[1], Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_GT(StackIndex(w().Frame1), StackIndex(w().Picture1[1]));
    // Siblings later in the child list are painted over earlier ones, so the last index means in
    // front of all the other slots.
    EXPECT_EQ(StackIndex(w().AniImage[1]), static_cast<int>(w().Framepic->children().size()) - 1);
}

} // namespace
} // namespace transfold::app::testing
