// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include "transfold/app/click_widgets.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/builtin_pictures.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

using FormMainMasters = WindowTest;

// A master's scroll value as its place in the holder shows it: ten pixels up for every step.
int ScrollValue(const QWidget* master)
{
    // Read from the master's position, not from the bar, whose value always runs upwards from its
    // minimum even where the master's own value falls to a negative maximum. A master at y = 250
    // gives -25, one at y = -40 gives 4.
    return -master->y() / 10;
}

// Master(i) painted as the engine paints a picture stretched over a whole master.
QImage Stretched(const Picture& picture, int width, int height)
{
    // Painting through a Surface instead of scaling with Qt gives the same resampled pixels as the
    // masters, so the tests can ask for exact equality.
    Surface s(width, height);
    s.PaintImage(picture, 0, 0, width, height);
    return Pixels(s.qimage());
}

// The masters, masks, temporaries and output must share one size at all times, so a change of
// width or proportion has to resize every one of them, not just the two on view.
void ExpectWorkingSurfaces(Studio& studio, int width, int height)
{
    for (const Surface* s : {&studio.Master(0), &studio.Master(1), &studio.Mask(0), &studio.Mask(1),
                             &studio.Tmp(0), &studio.Tmp(1), &studio.PicOut()}) {
        EXPECT_EQ(s->width(), width);
        EXPECT_EQ(s->height(), height);
    }
}

TEST_F(FormMainMasters, SliderExtremesSizeEverySurfaceAndTheReadout)
{
    for (int width : {30, 420, 200}) {
        SCOPED_TRACE(width);
        w().HScroll1->setValue(width);
        EXPECT_EQ(w().Wlabel->text(), QString::number(width));
        // In Strings mode the height is not known beforehand, so it is taken from Master(0); the
        // check is then that the other surfaces agree with it.
        ExpectWorkingSurfaces(studio(), width, studio().Master(0).height());
        EXPECT_EQ(w().Master[0]->width(), width);
        EXPECT_EQ(w().PreView->size(), QSize(width + 2, studio().Master(0).height() + 2));
    }
    // The slider cuts a value beyond its range to its end, so 1000 must arrive as 420 in the
    // readout.
    w().HScroll1->setValue(1000);
    EXPECT_EQ(w().Wlabel->text(), "420");
}

// The masters start 360 wide; an arrow step takes 1 off and a page step 10, giving 359 and then
// 349.
TEST_F(FormMainMasters, ArrowAndPageStepsApplyAtOnceADraggedThumbOnRelease)
{
    w().HScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(studio().Master(0).width(), 359);
    w().HScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(studio().Master(0).width(), 349);
    EXPECT_EQ(w().Wlabel->text(), "349");

    // While the slider is held down, a new position moves only the thumb. The value, and with it
    // the surfaces and the readout, must stay at 349 until the release below commits the position.
    w().HScroll1->setSliderDown(true);
    w().HScroll1->setSliderPosition(100);
    EXPECT_EQ(studio().Master(0).width(), 349);
    EXPECT_EQ(w().Wlabel->text(), "349");
    w().HScroll1->setSliderDown(false);
    EXPECT_EQ(studio().Master(0).width(), 100);
    EXPECT_EQ(w().Wlabel->text(), "100");
}

// The expected maxima all agree with (height - 407) / 10, halves going to even: 422 gives 1.5, so
// 2; 432 gives 2.5, so 2 as well; 442 gives 3.5, so 4; and 160 gives -24.7, so -25.
TEST_F(FormMainMasters, ScrollBarFollowsTheMaximumRuleAndMovesTheMasterTenPixelsAStep)
{
    struct Case {
        int height;
        int maximum;
    };
    // masters 360 wide take a dropped picture's proportion: 360 x H pictures give height H
    const Case cases[] = {{160, -25}, {412, 0}, {422, 2}, {432, 2}, {442, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // A drop on side 0 is enough for both sides, because both masters take the left picture's
        // proportion; the inner loop therefore checks both bars.
        DropFiles(w().Picture1[0],
                  {WritePicture(scratch(), QString("p%1.png").arg(c.height), 360, c.height)});
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(studio().Master(i).height(), c.height);
            QScrollBar* bar = w().PicV[i];
            // A QScrollBar cannot have a maximum below its minimum, so a negative maximum shows in
            // the bar only as the length of its range.
            EXPECT_EQ(bar->maximum() - bar->minimum(), std::abs(c.maximum));
            EXPECT_EQ(ScrollValue(w().Master[i]), 0);
            EXPECT_EQ(bar->value(), bar->minimum()); // thumb at the top
            bar->setValue(bar->maximum());           // thumb at the bottom
            EXPECT_EQ(ScrollValue(w().Master[i]), c.maximum);
            // The sign decides the direction: with a maximum of 4 the master moves up to y = -40,
            // while with -25 it moves down to y = 250.
            EXPECT_EQ(w().Master[i]->y(), -10 * c.maximum);
            bar->setValue(bar->minimum());
            EXPECT_EQ(ScrollValue(w().Master[i]), 0);
            EXPECT_EQ(w().Master[i]->y(), 0);
        }
    }
}

// One step of the arrow is worth +1 or -1 according to the sign of the maximum. At height 160 the
// master goes 10 pixels down, at 442 it goes 10 pixels up, and in both cases the thumb moves down.
TEST_F(FormMainMasters, BottomArrowMovesTheThumbDownTowardsEitherMaximum)
{
    for (const auto& [height, step] : {std::pair{160, -1}, std::pair{442, 1}}) {
        SCOPED_TRACE(height);
        DropFiles(w().Picture1[0], {WritePicture(scratch(), QString("b%1.png").arg(height), 360, height)});
        QScrollBar* bar = w().PicV[1];
        // Six pixels from the end of the bar lies within its arrow button; a click further in
        // would fall on the groove and move by a page, not by a single step.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 6));
        EXPECT_EQ(ScrollValue(w().Master[1]), step);
        EXPECT_EQ(w().Master[1]->y(), -10 * step);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 6));
        EXPECT_EQ(ScrollValue(w().Master[1]), 0);
    }
}

TEST_F(FormMainMasters, ScrollingToMinus25PutsTheMaster250PixelsDown)
{
    DropFiles(w().Picture1[0], {WritePicture(scratch(), "short.png", 360, 160)});
    // the thumb at the bottom of a bar whose value runs from 0 to -25
    ASSERT_EQ(w().PicV[0]->maximum() - w().PicV[0]->minimum(), 25);
    w().PicV[0]->setValue(w().PicV[0]->maximum());
    ASSERT_EQ(ScrollValue(w().Master[0]), -25);
    EXPECT_EQ(w().Master[0]->pos(), QPoint(16, 250));
    // a new maximum brings the value to the nearer end of the new range at once
    DropFiles(w().Picture1[0], {WritePicture(scratch(), "tall.png", 360, 442)});
    // The range now runs from 0 to 4, and 0 is its end nearer to -25.
    EXPECT_EQ(ScrollValue(w().Master[0]), 0);
    EXPECT_EQ(w().Master[0]->y(), 0);
    ASSERT_EQ(w().PicV[0]->maximum() - w().PicV[0]->minimum(), 4);
    w().PicV[0]->setValue(w().PicV[0]->maximum());
    ASSERT_EQ(ScrollValue(w().Master[0]), 4);
    DropFiles(w().Picture1[0], {WritePicture(scratch(), "less.png", 360, 422)});
    // The maximum is now 2, so the value 4 is cut to 2 instead of starting again from 0, and the
    // master lies at y = -20.
    EXPECT_EQ(ScrollValue(w().Master[0]), 2);
    EXPECT_EQ(w().Master[0]->y(), -20);
}

// Refused drops must leave the mode, the masters, the kept pictures and the caption controls as
// they were, on either side and on the holder as well as on the master.
TEST_F(FormMainMasters, GifNamesAndUnreadableFilesChangeNothing)
{
    const QImage before = Pixels(studio().Master(0).qimage());
    const QString text = scratch() + "/notapicture.bmp";
    {
        // The inner block closes the file, and so writes its text out, before the drops read it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text");
    }
    // These files hold PNG data, which would load, so it is the name alone that turns them away:
    // "photo.GIF" shows that case does not matter and "bigif" that no dot is needed.
    const QStringList names{"photo.GIF", "x.gif", "bigif"};
    for (int i = 0; i < 2; ++i) {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            DropFiles(w().Picture1[i], {WritePicture(scratch(), name, 400, 100, "PNG")});
        }
        DropFiles(w().Master[i], {text});
        DropFiles(w().Master[i], {scratch() + "/missing.png"});
        // A web address is not a local file, so this drop offers no path to load.
        QMimeData web;
        web.setUrls({QUrl("https://example.invalid/a.png")});
        DropMime(w().Picture1[i], &web);
    }
    // Unchosen is a state of its own, apart from the Strings that a click on picMode(0) sets,
    // although picMode(0) is ticked in both. A refused drop must not turn one into the other.
    EXPECT_EQ(studio().mode(), MasterMode::Unchosen);
    EXPECT_TRUE(w().picMode[0]->isChecked());
    EXPECT_TRUE(w().Frame2[0]->isEnabled());
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), before);
    EXPECT_EQ(studio().DropPic(0), SamplePicture(0));
    // A refused drop is silent: no message box is shown for it.
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

// A drop on the left side sets the proportion for both masters: 400 x 100 at width 360 gives a
// height of 360 * 100 / 400 = 90. It also switches to Picture mode, which turns the caption
// controls off.
TEST_F(FormMainMasters, DropOnSideZeroInStringsMode)
{
    const QString path = WritePicture(scratch(), "wide.png", 400, 100);
    DropFiles(w().Master[0], {path});
    // The dropped picture is kept at its own size; only the masters are scaled, so a later change
    // of width can start from the full picture.
    EXPECT_EQ(QSize(studio().DropPic(0).width(), studio().DropPic(0).height()), QSize(400, 100));
    EXPECT_EQ(w().DropPic[0]->picture(), studio().DropPic(0));
    ExpectWorkingSurfaces(studio(), 360, 90);
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), Stretched(studio().DropPic(0), 360, 90));
    EXPECT_TRUE(w().picMode[1]->isChecked());
    EXPECT_EQ(studio().mode(), MasterMode::Picture);
    EXPECT_FALSE(w().Frame2[0]->isEnabled());
    EXPECT_FALSE(w().Frame2[1]->isEnabled());
    EXPECT_FALSE(w().Text1[0]->isEnabled());
    EXPECT_EQ(w().Master[0]->size(), QSize(360, 90));
}

// The height still comes from the left side's sample, 360 * 4 / 5 = 288, so the 4 : 1 picture
// dropped on the right is stretched to fit it.
TEST_F(FormMainMasters, DropOnSideOneTakesSideZerosProportionAndOnlyTheFirstFile)
{
    const QString wide = WritePicture(scratch(), "wide.png", 400, 100);
    // The second and third files are never created; they can be named here because only the first
    // of the dropped files is used.
    DropFiles(w().Picture1[1], {wide, scratch() + "/second.png", scratch() + "/third.png"}, QPoint(200, 300));
    EXPECT_EQ(QSize(studio().DropPic(1).width(), studio().DropPic(1).height()), QSize(400, 100));
    ExpectWorkingSurfaces(studio(), 360, 288);
    EXPECT_EQ(Pixels(studio().Master(1).qimage()), Stretched(studio().DropPic(1), 360, 288));
    EXPECT_EQ(Pixels(studio().Master(0).qimage()), Stretched(SamplePicture(0), 360, 288));
    EXPECT_EQ(studio().mode(), MasterMode::Picture);
}

// Without any drop the sample pictures fill the masters, and a new width repaints both from the
// samples at the new size.
TEST_F(FormMainMasters, PictureModeShowsTheSamplesAndFollowsTheWidth)
{
    QTest::mouseClick(w().picMode[1], Qt::LeftButton);
    EXPECT_EQ(studio().mode(), MasterMode::Picture);
    EXPECT_FALSE(w().Frame2[1]->isEnabled());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Pixels(studio().Master(i).qimage()), Stretched(SamplePicture(i), 360, 288)) << i;
    }

    // The height follows the width by the samples' 4 / 5 and is rounded: 201 * 0.8 = 160.8, so
    // 161. PreView adds its border of one pixel on each side, which makes 203 x 163.
    w().HScroll1->setValue(201);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Pixels(studio().Master(i).qimage()), Stretched(SamplePicture(i), 201, 161)) << i;
    }
    EXPECT_EQ(w().PreView->size(), QSize(203, 163));
    // centred in Frame4: (753 - 201) / 2 = 276, (337 - 161) / 2 = 88
    EXPECT_EQ(w().PreView->pos(), QPoint(276, 88));

    // Going back to Strings turns the caption frames on again and measures the height anew, so the
    // pictures' 161 must not linger.
    QTest::mouseClick(w().picMode[0], Qt::LeftButton);
    EXPECT_EQ(studio().mode(), MasterMode::Strings);
    EXPECT_TRUE(w().Frame2[0]->isEnabled() && w().Frame2[1]->isEnabled());
    EXPECT_NE(studio().Master(0).height(), 161);
}

// A square picture on the right master of 360 x 288 (the left sample's 4 : 5): stretched it fills
// the master, fitted it is 288 x 288 at x = 36 over the master's blue background, filling it is
// 360 x 360 with 36 rows cut above and below. The picture's left half is red, its right half green.
TEST_F(FormMainMasters, PictureMenuChoosesHowPicturesFillTheMasters)
{
    EXPECT_TRUE(w().mnfit[0]->isChecked());
    // One exclusive action group holds the menu's entries, so triggering one unticks the one
    // before it.
    EXPECT_EQ(w().mnfit[0]->actionGroup(), w().mnfit[2]->actionGroup());
    EXPECT_TRUE(w().mnfit[1]->actionGroup()->isExclusive());
    DropFiles(w().Master[1], {WritePicture(scratch(), "square.png", 512, 512)});
    ASSERT_EQ(QSize(studio().Master(1).width(), studio().Master(1).height()), QSize(360, 288));
    // Colours here carry red in the lowest byte and blue in the highest of the three, the reverse
    // of Qt's own RGB order.
    const Color red = 0x000000FF;
    const Color green = 0x0000FF00;
    const Color blue = 0x00FF0000;
    struct Case {
        const char* name;
        int entry;
        PictureFit fit;
        Color atLeftEdge;  // (10, 144)
        Color insideLeft;  // (40, 144)
        Color insideRight; // (320, 144)
        Color atRightEdge; // (350, 144)
    };
    // Stretch comes last because it is the fit at the start; after Fill, choosing it is a real
    // change. Under Fit the picture covers x = 36 to 323, so the points at 10 and 350 fall on the
    // background and those at 40 and 320 on the picture. Fill and Stretch both change colour at x
    // = 180, so their rows are alike and pictureFit() tells them apart.
    const Case cases[] = {
        {"Fit", 1, PictureFit::Fit, blue, red, green, blue},
        {"Fill", 2, PictureFit::Fill, red, red, green, green},
        {"Stretch", 0, PictureFit::Stretch, red, red, green, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w().mnfit[static_cast<std::size_t>(c.entry)]->trigger();
        EXPECT_TRUE(w().mnfit[static_cast<std::size_t>(c.entry)]->isChecked());
        EXPECT_EQ(studio().pictureFit(), c.fit);
        EXPECT_EQ(ShownColor(w().Master[1], {10, 144}), c.atLeftEdge);
        EXPECT_EQ(ShownColor(w().Master[1], {40, 144}), c.insideLeft);
        EXPECT_EQ(ShownColor(w().Master[1], {320, 144}), c.insideRight);
        EXPECT_EQ(ShownColor(w().Master[1], {350, 144}), c.atRightEdge);
        // the masters' proportion stays the left picture's whatever the fit
        EXPECT_EQ(QSize(studio().Master(0).width(), studio().Master(0).height()), QSize(360, 288));
    }
}

// In Strings mode a fit changes no pixel; the next switch to pictures shows it. A fit chosen after
// a Draw makes SAVE draw again.
TEST_F(FormMainMasters, FitChosenInStringsModeShowsWithThePictures)
{
    // The captions on view are kept before the fit is chosen, to be compared afterwards.
    const QImage captions = Shown(w().Master[1]);
    w().mnfit[1]->trigger();
    EXPECT_EQ(Shown(w().Master[1]), captions);
    QTest::mouseClick(w().picMode[1], Qt::LeftButton);
    // the right sample (300 x 240) has the masters' own proportion, so Fit covers the master; the
    // left one is shown whole too
    EXPECT_EQ(Pixels(studio().Master(1).qimage()), Stretched(SamplePicture(1), 360, 288));
    DropFiles(w().Master[1], {WritePicture(scratch(), "tall.png", 100, 400)});
    // Fitted whole into 360 x 288, a 100 x 400 picture becomes 72 x 288 at x = 144, so x = 20
    // shows the blue background. The fit chosen in Strings mode thus also holds for pictures
    // dropped later.
    EXPECT_EQ(ShownColor(w().Master[1], {20, 144}), Color{0x00FF0000});

    ClickDraw();
    // The Draw clears the mark first, so that finding it set below can only come from the new fit.
    EXPECT_FALSE(studio().isDrawStale());
    w().mnfit[2]->trigger();
    EXPECT_TRUE(studio().isDrawStale());
}

// The stack index is a widget's place among its siblings, 0 being the furthest back. A click on a
// holder brings it in front of the strip and of the other holder; a click on the strip or on a
// label in it brings the strip back.
TEST_F(FormMainMasters, ClicksDecideWhichHolderAndFrameLieInFront)
{
    QWidget* frame1 = w().Frame1;
    QTest::mouseClick(w().Picture1[0], Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_GT(StackIndex(w().Picture1[0]), StackIndex(w().Picture1[1]));
    EXPECT_GT(StackIndex(w().Picture1[0]), StackIndex(frame1));

    // A click on a master counts as one on its holder, and sends the strip right to the back
    // instead of just behind that holder.
    QTest::mouseClick(w().Master[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_GT(StackIndex(w().Picture1[1]), StackIndex(w().Picture1[0]));
    EXPECT_LT(StackIndex(frame1), StackIndex(w().Picture1[0]));
    EXPECT_EQ(StackIndex(frame1), 0);

    QTest::mouseClick(w().Label4, Qt::LeftButton);
    EXPECT_GT(StackIndex(frame1), StackIndex(w().Picture1[1]));

    QTest::mouseClick(w().inner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 510));
    EXPECT_EQ(StackIndex(frame1), 0);
    QTest::mouseClick(frame1, Qt::LeftButton, Qt::NoModifier, QPoint(300, 4));
    EXPECT_GT(StackIndex(frame1), StackIndex(w().Picture1[1]));
}

// After a move the source of a drag may delete its file, so the window must answer with a copy
// even where a move is asked for; otherwise dropping a photo could cost the user the original.
TEST_F(FormMainMasters, DropsAreTakenAsCopiesNeverAsMoves)
{
    const QString photo = WritePicture(scratch(), "photo.png", 400, 100);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photo)});
    QWidget* holder = w().Picture1[0];
    const QPoint at(40, 40);
    // a file manager that offers a copy or a move, with Shift held to ask for the move
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(holder, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // The drop carries its own proposed action, so it has to be set to a copy again; the answer
    // given to the enter event does not carry over.
    QDropEvent drop(QPointF(at), both, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(holder, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(studio().isPictureMode());

    // a source that can only move its file is turned away and the window stays as it was
    Open();
    // The holder is fetched again through w(), since the pointer taken above belongs to the window
    // from before Open().
    QDragEnterEvent moveOnlyEnter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w().Picture1[0], &moveOnlyEnter);
    EXPECT_FALSE(moveOnlyEnter.isAccepted());
    // The drop is sent although the enter was refused, to check that the drop handler also turns a
    // move away by itself.
    QDropEvent moveOnlyDrop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w().Picture1[0], &moveOnlyDrop);
    EXPECT_FALSE(moveOnlyDrop.isAccepted());
    EXPECT_FALSE(studio().isPictureMode());
    EXPECT_TRUE(QFileInfo::exists(photo));
}

// Qt passes a mouse press that a widget ignores on to its parent, so a click on one of these blank
// spots could reach a holder or the background and send the strip to the back. It has to end at
// the widget instead.
TEST_F(FormMainMasters, ClicksOnElementsWithoutAClickActionLeaveTheStackingAlone)
{
    QTest::mouseClick(w().Label4, Qt::LeftButton); // the strip in front of both holders
    const int front = StackIndex(w().Frame1);
    ASSERT_GT(front, StackIndex(w().Picture1[1]));
    struct Case {
        const char* name;
        QWidget* widget;
        QPoint at;
    };
    const Case cases[] = {
        {"Frame2(0) beside its caption box", w().Frame2[0], {4, 40}},
        {"Frame2(1) below its check boxes", w().Frame2[1], {230, 68}},
        {"picMode(0) right of its text", w().picMode[0], {70, 8}},
        {"Check1(0) right of its text", w().Check1[0], {47, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The strip is brought to the front anew for each case, so a failure in one does not spoil
        // the next.
        QTest::mouseClick(w().Label4, Qt::LeftButton);
        QTest::mouseClick(c.widget, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(StackIndex(w().Frame1), front);
    }
    QTest::mouseClick(w().Command4, Qt::LeftButton); // the preview frame in front
    QTest::mouseClick(w().Frame4, Qt::LeftButton, Qt::NoModifier, QPoint(20, 200));
    QTest::mouseClick(w().Command4, Qt::LeftButton);
    // Raising the preview frame can shift the strip's index among its siblings, so the strip is
    // compared with a holder here and not with the index kept in `front`.
    EXPECT_GT(StackIndex(w().Frame1), StackIndex(w().Picture1[1]));
    // the window's own background still sends the strip to the back
    QTest::mouseClick(w().inner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 510));
    EXPECT_EQ(StackIndex(w().Frame1), 0);
}

} // namespace
} // namespace transfold::app::testing
